#include "settings/text_insertion/insertion_method_card.h"

#include "core/settings_store.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrel {

namespace {

const QString methodKey = QString::fromLatin1(TextInsertionMethod::settingsKey);

} // namespace

InsertionMethodCard::InsertionMethodCard(SettingsStore& userDefaults, QWidget* parent)
    : SectionBoxWithTitle(tr("Method"), QString(), parent), m_userDefaults(userDefaults),
      m_picker(new QComboBox(this)) {
    setObjectName(QStringLiteral("methodCard"));
    auto* label = new QLabel(tr("Insert text by"), this);
    label->setObjectName(QStringLiteral("insertTextByLabel"));
    label->setBuddy(m_picker);
    m_picker->setObjectName(QStringLiteral("insertionMethodPicker"));
    m_picker->setAccessibleName(label->text());
    for (TextInsertionMethod method : TextInsertionMethod::allCases())
        m_picker->addItem(choiceLabel(method), method.rawValue());

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_picker);
    row->addStretch();
    contentLayout()->addLayout(row);

    showMethod();
    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        m_userDefaults.setValue(methodKey, m_picker->itemData(index).toString());
    });
    connect(&m_userDefaults, &SettingsStore::valueChanged, this, [this](const QString& key) {
        if (key == methodKey)
            showMethod();
    });
}

QString InsertionMethodCard::choiceLabel(TextInsertionMethod method) {
    switch (method.value()) {
    case TextInsertionMethod::paste:
        return tr("Paste (Ctrl+V)");
    case TextInsertionMethod::pasteRestoringClipboard:
        return tr("Paste, then restore clipboard");
    case TextInsertionMethod::typeKeystrokes:
        return tr("Type as keystrokes");
    case TextInsertionMethod::accessibilityInsert:
        return tr("Insert via Accessibility");
    }
    return {};
}

QString InsertionMethodCard::description(TextInsertionMethod method) {
    switch (method.value()) {
    case TextInsertionMethod::paste:
        return tr("Puts the text on the clipboard and presses Ctrl+V. Fast and works almost "
                  "everywhere, but replaces what you had copied.");
    case TextInsertionMethod::pasteRestoringClipboard:
        return tr("Same as Paste, then puts your previous clipboard back about a second later, "
                  "unless you copied something new meanwhile.");
    case TextInsertionMethod::typeKeystrokes:
        return tr("Types the text without touching the clipboard. Slower, and apps react to each "
                  "key: autocorrect, completion, auto-indent. New lines are typed as Shift+Return "
                  "so chat apps don't send.");
    case TextInsertionMethod::accessibilityInsert:
        return tr("Replaces the selection in the focused field directly, without clipboard or "
                  "keystrokes. Falls back to Paste when the field doesn't take it. Untested "
                  "outside native fields.");
    }
    return {};
}

TextInsertionMethod InsertionMethodCard::storedMethod() const {
    return TextInsertionMethod::fromRawValue(m_userDefaults.string(methodKey).value_or(QString()))
        .value_or(TextInsertionMethod::paste);
}

void InsertionMethodCard::showMethod() {
    const TextInsertionMethod method = storedMethod();
    m_picker->setCurrentIndex(int(TextInsertionMethod::allCases().indexOf(method)));
    setCaption(description(method));
}

} // namespace tavrel
