#include "core/settings_store.h"
#include "feedback/sound_effect_defaults_store.h"
#include "settings/sounds/sound_option_row.h"
#include "settings/sounds/sounds_tab_view.h"
#include "settings_fixture.h"
#include "support/screenshots.h"
#include "widgets/section_box.h"
#include "widgets/separator_line.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace tavrel;
using namespace tavrel::testing;

Q_DECLARE_METATYPE(tavrel::SoundEffectKind)

namespace {

const QString kindKey = QStringLiteral("sound.effectKind");
// Stands for "nothing stored" in the tables.
const QString absent = QStringLiteral("<absent>");

void store(SettingsStore& defaults, const QString& value) {
    if (value == absent)
        defaults.remove(kindKey);
    else
        defaults.setValue(kindKey, value);
}

QString stored(const SettingsStore& defaults) {
    return defaults.string(kindKey).value_or(absent);
}

SoundOptionRow* rowOf(SoundsTabView& tab, SoundEffectKind kind) {
    for (SoundOptionRow* row : tab.rows())
        if (row->kind() == kind)
            return row;
    return nullptr;
}

QList<SoundEffectKind> shownAsChosen(SoundsTabView& tab) {
    QList<SoundEffectKind> chosen;
    for (SoundOptionRow* row : tab.rows())
        if (row->isSelected())
            chosen << row->kind();
    return chosen;
}

// A tab shown in a window, with the notifications it posts counted.
struct ShownTab {
    explicit ShownTab(const QString& storedKind) {
        store(*f.defaults, storedKind);
        tab = std::make_unique<SoundsTabView>(f.environment);
        tab->resize(640, 520);
        tab->show();
        observer = f.notifications.observe(soundEffectKindDidChangeNotification,
                                           [this](const auto&) { ++posts; });
    }

    SettingsFixture f{true, true};
    std::unique_ptr<SoundsTabView> tab;
    int posts = 0;
    ObserverToken observer;
};

} // namespace

class TestSoundsTab : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void choosingARow_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<SoundEffectKind>("shownBefore");
        QTest::addColumn<SoundEffectKind>("chosen");
        QTest::addColumn<bool>("byKeyboard");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("posts");
        using K = SoundEffectKind;
        QTest::newRow("nothing stored, Duet")
            << absent << K::duet << K::duet << false << absent << 0;
        QTest::newRow("nothing stored, Bell")
            << absent << K::duet << K::bell << false << "bell" << 1;
        QTest::newRow("duet stored, Duet") << "duet" << K::duet << K::duet << false << "duet" << 0;
        QTest::newRow("bell stored, Warm") << "bell" << K::bell << K::warm << false << "warm" << 1;
        QTest::newRow("Bell stored, Bell") << "Bell" << K::duet << K::bell << false << "bell" << 1;
        QTest::newRow("unknown stored, Duet")
            << "Bell" << K::duet << K::duet << false << "duet" << 1;
        QTest::newRow("warm stored, None") << "warm" << K::warm << K::none << false << "none" << 1;
        QTest::newRow("Space on Pure") << "duet" << K::duet << K::pure << true << "pure" << 1;
        QTest::newRow("Space on the chosen row")
            << "pure" << K::pure << K::pure << true << "pure" << 0;
    }

    void choosingARow() {
        QFETCH(QString, before);
        QFETCH(SoundEffectKind, shownBefore);
        QFETCH(SoundEffectKind, chosen);
        QFETCH(bool, byKeyboard);
        QFETCH(QString, after);
        QFETCH(int, posts);
        ShownTab t(before);
        QCOMPARE(shownAsChosen(*t.tab), QList<SoundEffectKind>{shownBefore});

        SoundOptionRow* row = rowOf(*t.tab, chosen);
        if (byKeyboard) {
            row->setFocus();
            QTest::keyClick(row, Qt::Key_Space);
        } else {
            // Anywhere on the row chooses it, here its description.
            auto* description = row->findChild<QLabel*>(QStringLiteral("soundDescription"));
            QTest::mouseClick(description, Qt::LeftButton, {}, description->rect().center());
        }
        QCOMPARE(stored(*t.f.defaults), after);
        QCOMPARE(t.posts, posts);
        QCOMPARE(shownAsChosen(*t.tab), QList<SoundEffectKind>{chosen});
    }

    void theChosenRowFollowsTheSettingWrittenElsewhere() {
        ShownTab t(QStringLiteral("pure"));
        t.f.defaults->setValue(kindKey, QStringLiteral("bell"));
        QCOMPARE(shownAsChosen(*t.tab), QList<SoundEffectKind>{SoundEffectKind::bell});
        t.f.defaults->removeAll();
        QCOMPARE(shownAsChosen(*t.tab), QList<SoundEffectKind>{SoundEffectKind::duet});
        QCOMPARE(t.posts, 0);
    }

    void previewsPlayTheirRowsCueAndChooseNothing_data() {
        QTest::addColumn<SoundEffectKind>("kind");
        QTest::addColumn<bool>("start");
        QTest::addColumn<QString>("resource");
        QTest::newRow("Pure stop") << SoundEffectKind::pure << false << "A_pure_stop";
        QTest::newRow("Duet start") << SoundEffectKind::duet << true << "B_duet_start";
        QTest::newRow("Bell start") << SoundEffectKind::bell << true << "C_bell_start";
        QTest::newRow("Warm stop") << SoundEffectKind::warm << false << "D_warm_stop";
    }

    void previewsPlayTheirRowsCueAndChooseNothing() {
        QFETCH(SoundEffectKind, kind);
        QFETCH(bool, start);
        QFETCH(QString, resource);
        ShownTab t(QStringLiteral("warm"));
        SoundOptionRow* row = rowOf(*t.tab, kind);
        QPushButton* button = start ? row->startButton() : row->stopButton();
        QTest::mouseClick(button, Qt::LeftButton);
        // The keyboard reaches the same button.
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(t.f.cuePreviews.played, QStringList({resource, resource}));
        QCOMPARE(stored(*t.f.defaults), QStringLiteral("warm"));
        QCOMPARE(t.posts, 0);
        QCOMPARE(shownAsChosen(*t.tab), QList<SoundEffectKind>{SoundEffectKind::warm});
    }

    void theRowsShowTheirKinds_data() {
        QTest::addColumn<SoundEffectKind>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("badge");
        QTest::addColumn<bool>("previews");
        using K = SoundEffectKind;
        QTest::newRow("none") << K::none << "None"
                              << "Silent. No sound when recording starts or stops." << false
                              << false;
        QTest::newRow("pure") << K::pure << "Pure"
                              << "A single soft sine tone. The most minimal option." << false
                              << true;
        QTest::newRow("duet") << K::duet << "Duet"
                              << "Two notes, a quick perfect-fifth interval. Discreet and musical."
                              << true << true;
        QTest::newRow("bell") << K::bell << "Bell"
                              << "A gentle bell-like ping with natural decay." << false << true;
        QTest::newRow("warm") << K::warm << "Warm"
                              << "A lower, woodier triangle tone. Almost felt rather than heard."
                              << false << true;
    }

    void theRowsShowTheirKinds() {
        QFETCH(SoundEffectKind, kind);
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(bool, badge);
        QFETCH(bool, previews);
        // The badge marks Duet whichever row is chosen.
        ShownTab t(QStringLiteral("bell"));
        SoundOptionRow* row = rowOf(*t.tab, kind);
        QCOMPARE(row->title(), title);
        QCOMPARE(row->description(), description);
        QCOMPARE(row->hasDefaultBadge(), badge);
        QCOMPARE(row->startButton() != nullptr, previews);
        QCOMPARE(row->stopButton() != nullptr, previews);
        if (previews) {
            QCOMPARE(row->startButton()->text(), QStringLiteral("Start"));
            QCOMPARE(row->stopButton()->text(), QStringLiteral("Stop"));
            QCOMPARE(row->startButton()->accessibleName(), QStringLiteral("Start"));
        }

        // A screen reader hears one radio item: the title, a comma, the description.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(row);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::RadioButton);
        QCOMPARE(accessible->text(QAccessible::Name), title + QStringLiteral(", ") + description);
        QCOMPARE(bool(accessible->state().checked), kind == SoundEffectKind::bell);
    }

    void fiveRowsWithADividerBetweenEachPair() {
        ShownTab t(QStringLiteral("duet"));
        auto* card = t.tab->findChild<SectionBoxWithTitle*>();
        QVERIFY(card);
        QCOMPARE(card->title(), QStringLiteral("Sounds"));
        QCOMPARE(card->caption(),
                 QStringLiteral("Plays a discreet cue when recording starts and stops. All cues "
                                "are short (under 200 ms) and capped at a polite volume."));
        QStringList children;
        QLayout* content = card->contentLayout();
        for (int i = 0; i < content->count(); ++i) {
            QWidget* widget = content->itemAt(i)->widget();
            if (auto* row = qobject_cast<SoundOptionRow*>(widget))
                children << row->title();
            else if (qobject_cast<SeparatorLine*>(widget))
                children << QStringLiteral("|");
        }
        QCOMPARE(children.join(QLatin1Char(' ')),
                 QStringLiteral("None | Pure | Duet | Bell | Warm"));
    }

    void screenshots_data() { addPaletteRows(); }

    void screenshots() {
        QFETCH(bool, dark);
        useDarkPalette(dark);
        ShownTab t(QStringLiteral("bell"));
        t.tab->resize(680, 560);
        rowOf(*t.tab, SoundEffectKind::pure)->setFocus();
        const QImage image = saveScreenshot(*t.tab, QStringLiteral("sounds") + paletteSuffix(dark));
        QVERIFY(!image.isNull());
        QCOMPARE(QColor(image.pixel(4, image.height() - 4)).lightnessF() < 0.3, dark);
        useDarkPalette(false);
    }
};

QTEST_MAIN(TestSoundsTab)
#include "tst_sounds_tab.moc"
