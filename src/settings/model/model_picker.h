#pragma once

#include "credentials/api_key_provider.h"
#include "transcription/transcription_provider.h"

#include <QAbstractButton>
#include <QFrame>
#include <QSet>

class QLabel;

namespace tavrel {

class LogoBeside;

// The line under a model's name: its provider and, without a key, "· No API key" in orange.
class ModelSubtitle : public QWidget {
    Q_OBJECT

public:
    ModelSubtitle(TranscriptionProvider model, bool isMissingKey, QWidget* parent = nullptr);

    void setModel(TranscriptionProvider model, bool isMissingKey);
    bool showsMissingKey() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyLook();

    QLabel* m_provider;
    QLabel* m_missingKey;
};

// A model's name and subtitle beside its provider's logo.
class ModelLabel : public QWidget {
    Q_OBJECT

public:
    enum class Size { large, row };

    ModelLabel(TranscriptionProvider model, bool isMissingKey, Size size,
               QWidget* parent = nullptr);

    void setModel(TranscriptionProvider model, bool isMissingKey);
    QString name() const;
    ModelSubtitle* subtitle() const { return m_subtitle; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyFonts();

    Size m_size;
    LogoBeside* m_logoBeside;
    QLabel* m_name;
    ModelSubtitle* m_subtitle;
};

// One model in the picker's list: shaded under the pointer, a check mark on the current model.
class ModelRow : public QAbstractButton {
    Q_OBJECT

public:
    ModelRow(TranscriptionProvider model, bool isSelected, bool isMissingKey,
             QWidget* parent = nullptr);

    TranscriptionProvider model() const { return m_model; }
    bool isSelected() const { return m_isSelected; }
    bool isHovered() const { return m_isHovered; }
    ModelLabel* label() const { return m_label; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setHovered(bool hovered);

    TranscriptionProvider m_model;
    bool m_isSelected;
    bool m_isHovered = false;
    ModelLabel* m_label;
    QLabel* m_check;
};

// The list of models that opens below the picker's button.
class ModelListPopover : public QFrame {
    Q_OBJECT

public:
    explicit ModelListPopover(QWidget* parent);

    void fill(TranscriptionProvider selection, const QSet<APIKeyProvider>& providersMissingKey);
    QList<ModelRow*> rows() const { return m_rows; }

Q_SIGNALS:
    void rowClicked(TranscriptionProvider model);
    void hidden();

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QList<ModelRow*> m_rows;
};

// The large button that shows the current model and opens the list of all models. The owner
// keeps the selection and the popover flag; picked is emitted only for another model.
class ModelPicker : public QAbstractButton {
    Q_OBJECT

public:
    ModelPicker(TranscriptionProvider selection, const QSet<APIKeyProvider>& providersMissingKey,
                QWidget* parent = nullptr);

    void setSelection(TranscriptionProvider selection);
    TranscriptionProvider selection() const { return m_selection; }
    void setProvidersMissingKey(const QSet<APIKeyProvider>& providers);

    bool isPresented() const { return m_isPresented; }
    void setPresented(bool presented);

    ModelLabel* label() const { return m_label; }
    ModelListPopover* popover() const { return m_popover; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void presentedChanged(bool presented);
    void picked(TranscriptionProvider model);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refreshLabel();
    void rowClicked(TranscriptionProvider model);

    TranscriptionProvider m_selection;
    QSet<APIKeyProvider> m_providersMissingKey;
    bool m_isPresented = false;
    ModelLabel* m_label;
    QLabel* m_chevron;
    ModelListPopover* m_popover;
};

} // namespace tavrel
