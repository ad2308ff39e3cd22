#pragma once

#include <QLabel>

namespace tavrel {

// A short line beside a field saying what the field cannot take (a length limit), in the caption
// font and the system red, the same in both palettes. Hidden until its owner shows it; a screen
// reader reads its text.
class FieldNote : public QLabel {
    Q_OBJECT

public:
    explicit FieldNote(const QString& text, QWidget* parent = nullptr);
};

} // namespace tavrel
