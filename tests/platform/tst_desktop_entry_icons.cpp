#include "platform/linux/desktop_entry_icons.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace tavrel;

namespace {

void writeFile(const QString& path, const QByteArray& contents) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

void writePng(const QString& path, int side, const QColor& color) {
    QDir().mkpath(QFileInfo(path).path());
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    QVERIFY(image.save(path));
}

void writeEntry(const QString& dataHome, const QString& id, const QString& icon) {
    writeFile(dataHome + "/applications/" + id + ".desktop",
              "[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\nExec=" + id.toUtf8() +
                  " %U\nIcon=" + icon.toUtf8() + "\n");
}

QColor centre(const QImage& image) {
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

// Icons found through real desktop entries and icon theme folders, laid out as desktops lay them
// out, in a private data folder.
class TestDesktopEntryIcons : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_data.isValid());
        m_home = m_data.path() + "/home";
        m_system = m_data.path() + "/system";
        qputenv("XDG_DATA_HOME", m_home.toUtf8());
        qputenv("XDG_DATA_DIRS", m_system.toUtf8());

        writeFile(m_system + "/icons/hicolor/index.theme",
                  "[Icon Theme]\nName=Hicolor\nDirectories=16x16/apps,48x48/apps,256x256/apps\n\n"
                  "[16x16/apps]\nSize=16\n\n[48x48/apps]\nSize=48\n\n[256x256/apps]\nSize=256\n");
        writePng(m_system + "/icons/hicolor/16x16/apps/sized.png", 16, Qt::red);
        writePng(m_system + "/icons/hicolor/48x48/apps/sized.png", 48, Qt::green);
        writePng(m_system + "/icons/hicolor/256x256/apps/sized.png", 256, Qt::blue);
        writeEntry(m_system, "sized", "sized");

        writeFile(m_home + "/icons/Tavrel-Test/index.theme",
                  "[Icon Theme]\nName=Tavrel Test\nInherits=hicolor\nDirectories=scalable/apps\n\n"
                  "[scalable/apps]\nSize=48\nType=Scalable\n");
        writeFile(m_home + "/icons/Tavrel-Test/scalable/apps/themed.svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                  "<rect width=\"10\" height=\"10\" fill=\"#ffff00\"/></svg>");
        writePng(m_system + "/icons/hicolor/48x48/apps/themed.png", 48, Qt::green);
        writeEntry(m_home, "themed", "themed");

        writePng(m_data.path() + "/elsewhere/logo.png", 32, Qt::magenta);
        writeEntry(m_home, "by-path", m_data.path() + "/elsewhere/logo.png");

        writePng(m_system + "/pixmaps/old-style.png", 32, Qt::cyan);
        writeEntry(m_system, "old-style", "old-style");

        writeEntry(m_system, "no-such-icon", "nowhere-to-be-found");
        writeEntry(m_system, "climbing", "../../elsewhere/logo");
    }

    void icons_data() {
        QTest::addColumn<QString>("bundle");
        QTest::addColumn<QColor>("color");
        QTest::newRow("the smallest size not below the one asked for")
            << "sized" << QColor(Qt::green);
        QTest::newRow("the desktop's theme before hicolor") << "themed" << QColor(Qt::yellow);
        QTest::newRow("an image file named by its path") << "by-path" << QColor(Qt::magenta);
        QTest::newRow("the pixmaps folder") << "old-style" << QColor(Qt::cyan);
    }

    void icons() {
        QFETCH(QString, bundle);
        QFETCH(QColor, color);
        const DesktopEntryIcons icons(QStringLiteral("Tavrel-Test"));
        const QImage image = icons.icon(bundle, 22);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), QSize(22, 22));
        QCOMPARE(centre(image).rgb(), color.rgb());
    }

    void noIconGivesANullImage_data() {
        QTest::addColumn<QString>("bundle");
        QTest::newRow("no application") << "not-installed";
        QTest::newRow("icon missing") << "no-such-icon";
        QTest::newRow("a name that climbs out of the theme") << "climbing";
    }

    void noIconGivesANullImage() {
        QFETCH(QString, bundle);
        const DesktopEntryIcons icons(QStringLiteral("Tavrel-Test"));
        QVERIFY(icons.icon(bundle, 22).isNull());
    }

private:
    QTemporaryDir m_data;
    QString m_home;
    QString m_system;
};

QTEST_MAIN(TestDesktopEntryIcons)
#include "tst_desktop_entry_icons.moc"
