#include "settings/onboarding/onboarding_completion_view.h"

#include "widgets/prominent_button.h"
#include "widgets/text_styles.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrel {

QStringList completionTexts(const std::optional<Shortcut>& toggleRecordingShortcut,
                            const QString& shortcutProblem) {
    QStringList texts{
        QStringLiteral(
            "Tavrel is moving to the system tray. No task bar entry, no window in your way."),
        QStringLiteral(
            "To open this again, click the Tavrel icon in the system tray \u2192 **Settings**."),
    };
    if (toggleRecordingShortcut) {
        const QString keys = toggleRecordingShortcut->displaySymbols().join(QLatin1Char('+'));
        texts << QStringLiteral("**Try it out:** in any app, press **") + keys +
                     QStringLiteral("**, speak, then press **") + keys +
                     QStringLiteral("** again to transcribe.");
    }
    if (!shortcutProblem.isEmpty())
        texts << shortcutProblem +
                     QStringLiteral(" Shortcuts are set in Settings \u2192 **General**.");
    return texts;
}

QString boldMarkupToHtml(const QString& text) {
    const QStringList pieces = text.split(QStringLiteral("**"));
    QString html;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString escaped = pieces[i].toHtmlEscaped();
        // Odd pieces lie between a pair of markers; a lone marker at the end stays literal.
        if (i % 2 == 1 && i + 1 < pieces.size())
            html += QStringLiteral("<b>") + escaped + QStringLiteral("</b>");
        else
            html += (i % 2 == 1 ? QStringLiteral("**") : QString()) + escaped;
    }
    return html;
}

OnboardingCompletionView::OnboardingCompletionView(QWidget* parent)
    : QDialog(parent, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_texts(new QVBoxLayout),
      m_continue(
          new ProminentButton(QStringLiteral("Continue"), ProminentButton::ControlSize::large)) {
    setObjectName(QStringLiteral("onboardingCompletion"));
    setWindowTitle(QStringLiteral("Onboarding complete!"));
    setWindowModality(Qt::WindowModal);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(40, 32, 40, 32);
    stack->setSpacing(24);
    stack->setSizeConstraint(QLayout::SetFixedSize);

    auto* header = new QVBoxLayout;
    header->setSpacing(16);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("appIcon"));
    icon->setPixmap(QApplication::windowIcon().pixmap(96, 96));
    icon->setAlignment(Qt::AlignCenter);
    header->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = new QLabel(QStringLiteral("Onboarding complete!"), this);
    title->setObjectName(QStringLiteral("title"));
    title->setFont(textStyleFont(TextStyle::title2, font(), QFont::DemiBold));
    header->addWidget(title, 0, Qt::AlignHCenter);
    stack->addLayout(header);

    m_texts->setSpacing(12);
    stack->addLayout(m_texts);

    m_continue->setObjectName(QStringLiteral("continue"));
    m_continue->setDefault(true);
    m_continue->setAutoDefault(true);
    stack->addWidget(m_continue, 0, Qt::AlignHCenter);
    connect(m_continue, &QPushButton::clicked, this, &OnboardingCompletionView::continueRequested);
    setTexts(completionTexts(std::nullopt));
}

void OnboardingCompletionView::setTexts(const QStringList& texts) {
    qDeleteAll(m_textLabels);
    m_textLabels.clear();
    const QFont callout = textStyleFont(TextStyle::callout, font());
    for (const QString& text : texts) {
        auto* label = new QLabel(boldMarkupToHtml(text), this);
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
        label->setFont(callout);
        label->setForegroundRole(QPalette::PlaceholderText);
        label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
        label->setFixedWidth(480 - 80);
        // A screen reader reads the text without its markup.
        label->setAccessibleName(QString(text).remove(QStringLiteral("**")));
        m_texts->addWidget(label);
        m_textLabels << label;
    }
}

QStringList OnboardingCompletionView::texts() const {
    QStringList texts;
    for (const QLabel* label : m_textLabels)
        texts << label->accessibleName();
    return texts;
}

void OnboardingCompletionView::reject() {}

void OnboardingCompletionView::closeEvent(QCloseEvent* event) {
    event->ignore();
}

} // namespace tavrel
