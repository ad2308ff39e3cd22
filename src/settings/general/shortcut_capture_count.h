#pragma once

#include <QObject>

namespace tavrel {

class NotificationHub;

// How many shortcut rows record right now. The global shortcuts pause while any row records:
// "capturing" is posted when the first row starts and "not capturing" only when the last one
// stops; with the editor selection retaining the count while the rows react to a switch,
// moving straight from one row to another never resumes them in between. Main thread only.
class ShortcutCaptureCount : public QObject {
    Q_OBJECT

public:
    explicit ShortcutCaptureCount(NotificationHub& hub, QObject* parent = nullptr);
    // Posts "not capturing" if a capture is still counted.
    ~ShortcutCaptureCount() override;

    void begin();
    void end();
    // Counts one more only while a row records, so a pause outlives a switch between rows
    // whichever row reacts first; it never starts one. Each true answer needs an end().
    bool retainIfCapturing();

    int count() const { return m_count; }

private:
    void post(bool isCapturing);

    NotificationHub* m_hub;
    int m_count = 0;
};

} // namespace tavrel
