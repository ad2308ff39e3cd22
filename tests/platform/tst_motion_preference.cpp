#include "platform/linux/gsettings_motion_preference.h"

#include <QTest>
#include <gio/gio.h>

using namespace tavrel;

namespace {

bool desktopSchemaInstalled() {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema =
        source ? g_settings_schema_source_lookup(source, "org.gnome.desktop.interface", TRUE)
               : nullptr;
    if (schema)
        g_settings_schema_unref(schema);
    return schema != nullptr;
}

void setAnimations(bool enabled) {
    GSettings* settings = g_settings_new("org.gnome.desktop.interface");
    g_settings_set_boolean(settings, "enable-animations", enabled);
    g_settings_sync();
    g_object_unref(settings);
}

} // namespace

class TestMotionPreference : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Settings written here stay in this process.
        qputenv("GSETTINGS_BACKEND", "memory");
    }

    void followsTheDesktopAnimationSetting() {
        if (qEnvironmentVariableIsSet("TAVREL_EXPECT_NO_SCHEMAS"))
            QSKIP("schemas hidden for this run");
        if (!desktopSchemaInstalled())
            QSKIP("org.gnome.desktop.interface is not installed");
        GSettingsMotionPreference preference;
        setAnimations(false);
        QVERIFY(preference.prefersReducedMotion());
        setAnimations(true);
        QVERIFY(!preference.prefersReducedMotion());
    }

    void aDesktopWithoutTheSettingAllowsMotion() {
        if (!qEnvironmentVariableIsSet("TAVREL_EXPECT_NO_SCHEMAS"))
            QSKIP("runs with the schemas hidden");
        QVERIFY(!desktopSchemaInstalled());
        QVERIFY(!GSettingsMotionPreference().prefersReducedMotion());
    }
};

QTEST_MAIN(TestMotionPreference)
#include "tst_motion_preference.moc"
