#pragma once

#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;

namespace tavrel {

// The two looks of an input field: def on a card, light where a stronger fill is needed.
enum class TavrelInputFieldStyle { def, light };

// A field's width rule: a given width wins; else expandToFill lets it take the full width; else
// it keeps its natural width.
struct InputWidthModifier {
    std::optional<int> width{};
    bool expandToFill = false;

    void apply(QWidget* content) const;
};

// What an InlineInputField shows besides its title: a symbol, its width rule and its look.
struct InlineInputFieldOptions {
    std::optional<QString> systemImage{};
    std::optional<int> width{};
    bool expandToFill = false;
    TavrelInputFieldStyle style = TavrelInputFieldStyle::def;
};

// A rounded one-line input: an optional symbol, then a plain text field whose placeholder (and
// accessible name) is the title. Return emits submitted().
class InlineInputField : public QWidget {
    Q_OBJECT

public:
    using Options = InlineInputFieldOptions;

    explicit InlineInputField(const QString& title, Options options = {},
                              QWidget* parent = nullptr);

    QString title() const { return m_title; }
    QString text() const;
    void setText(const QString& text);
    TavrelInputFieldStyle style() const { return m_options.style; }
    QLineEdit* lineEdit() const { return m_lineEdit; }

Q_SIGNALS:
    // The user typed: the two-way binding's write.
    void textEdited(const QString& text);
    // Return was pressed in the field.
    void submitted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateSymbol();

    QString m_title;
    Options m_options;
    QLabel* m_symbol = nullptr;
    QLineEdit* m_lineEdit;
};

} // namespace tavrel
