#pragma once

#include "credentials/api_key_provider.h"
#include "credentials/api_key_validation.h"

#include <QTimer>
#include <QWidget>

namespace tavrel {

// What a key's state looks like: nothing, a spinning progress indicator, a green check mark or a
// red cross, with the tooltip that goes with it.
struct KeyCheckLook {
    enum class Icon { none, progress, accepted, rejected, noKey };

    Icon icon = Icon::none;
    QString toolTip;

    bool operator==(const KeyCheckLook&) const = default;
};

// The editor sheet's indicator for the live check of the typed key.
KeyCheckLook editorCheckLook(APIKeyValidationState state, APIKeyProvider provider);
// A provider row's status icon: the stored key (if any) and the shared health entry (if any).
KeyCheckLook providerRowLook(bool hasKey, std::optional<APIKeyValidationState> health,
                             APIKeyProvider provider);

// Draws a KeyCheckLook in a small square; screen readers read its tooltip.
class KeyCheckIndicator : public QWidget {
    Q_OBJECT

public:
    explicit KeyCheckIndicator(int side, QWidget* parent = nullptr);

    void setLook(const KeyCheckLook& look);
    const KeyCheckLook& look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeyCheckLook m_look;
    QTimer m_spin;
    int m_angle = 0;
};

} // namespace tavrel
