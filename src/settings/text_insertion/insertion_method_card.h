#pragma once

#include "insertion/text_insertion_method.h"
#include "widgets/section_box.h"

class QComboBox;

namespace tavrel {

class SettingsStore;

// The "Method" card: how a transcript reaches the focused field, with a caption that describes
// the chosen method. A stored value that names no method shows as paste and stays stored until
// the user picks one.
class InsertionMethodCard : public SectionBoxWithTitle {
    Q_OBJECT

public:
    explicit InsertionMethodCard(SettingsStore& userDefaults, QWidget* parent = nullptr);

    QComboBox* picker() const { return m_picker; }

    static QString choiceLabel(TextInsertionMethod method);
    static QString description(TextInsertionMethod method);

private:
    TextInsertionMethod storedMethod() const;
    void showMethod();

    SettingsStore& m_userDefaults;
    QComboBox* m_picker;
};

} // namespace tavrel
