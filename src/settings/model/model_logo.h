#pragma once

#include "credentials/api_key_provider.h"

#include <QWidget>

namespace tavrel {

// A provider's mark: our own monogram in the provider's colour on a rounded tile with a faint
// border. Square, sized by its owner.
class ModelLogo : public QWidget {
    Q_OBJECT

public:
    explicit ModelLogo(APIKeyProvider provider, QWidget* parent = nullptr);

    void setProvider(APIKeyProvider provider);
    APIKeyProvider provider() const { return m_provider; }

    // The monogram's letters and colour.
    static QString monogram(APIKeyProvider provider);
    static QColor markColor(APIKeyProvider provider, const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    APIKeyProvider m_provider;
};

// A logo beside a block of text, the logo a square exactly as tall as the text block.
class LogoBeside : public QWidget {
    Q_OBJECT

public:
    LogoBeside(APIKeyProvider provider, int spacing, QWidget* content, QWidget* parent = nullptr);

    ModelLogo* logo() const { return m_logo; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void matchTextHeight();

    ModelLogo* m_logo;
    QWidget* m_content;
};

} // namespace tavrel
