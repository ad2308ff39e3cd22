#pragma once

#include "platform/pasteboard.h"

namespace tavrel {

class InMemoryPasteboard final : public Pasteboard {
public:
    QList<PasteboardItem> items() override { return contents; }
    void clearContents() override {
        contents.clear();
        ++count;
    }
    bool setString(const QString& text) override {
        if (refusesWrites)
            return false;
        contents = {PasteboardItem{{{QStringLiteral("text/plain"), text.toUtf8()}}}};
        ++count;
        return true;
    }
    void writeItems(const QList<PasteboardItem>& items) override {
        contents = items;
        ++count;
    }
    qint64 changeCount() const override { return count; }
    // Nobody reads here: the work runs at once.
    void afterNextTextRead(std::chrono::milliseconds, std::function<void()> work) override {
        work();
    }

    // Another application copied something.
    void copyFromElsewhere(const QString& text) {
        contents = {PasteboardItem{{{QStringLiteral("text/plain"), text.toUtf8()}}}};
        ++count;
    }
    QString text() const {
        for (const PasteboardItem& item : contents) {
            for (const auto& [format, data] : item.representations) {
                if (format == QLatin1String("text/plain"))
                    return QString::fromUtf8(data);
            }
        }
        return {};
    }

    QList<PasteboardItem> contents;
    qint64 count = 0;
    bool refusesWrites = false;
};

} // namespace tavrel
