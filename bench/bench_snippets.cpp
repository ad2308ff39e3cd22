// Cost of applying the stored snippets to a 200-word transcript, with 10, 1,000 and 100,000
// snippets: the first dictation after "savedSnippets" changed (the triggers are prepared) and
// every later one (median and worst of the rounds). Target: 1,000 snippets under 2 ms.
//
//     bench_snippets [rounds]

#include "core/settings_store.h"
#include "transcription/snippet_matching.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tavrel;

namespace {

const QStringList words = {
    QStringLiteral("alpha"),   QStringLiteral("Bravo"),  QStringLiteral("charlie"),
    QStringLiteral("délta"),   QStringLiteral("echo,"),  QStringLiteral("foxtrot"),
    QStringLiteral("golf"),    QStringLiteral("hotel."), QStringLiteral("india"),
    QStringLiteral("juliett"), QStringLiteral("kilo"),   QStringLiteral("lima"),
};

QString transcript() {
    QStringList spoken;
    for (int i = 0; i < 200; ++i)
        spoken << words.at((i * 7) % words.size());
    return spoken.join(u' ');
}

// Triggers of one to three words, most of which never occur; a few do.
QList<Snippet> snippets(int count) {
    QList<Snippet> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString key = QStringLiteral("trigger %1 %2").arg(i).arg(words.at(i % words.size()));
        if (i % 97 == 0)
            key = words.at(i % words.size()) + u' ' + words.at((i + 7) % words.size());
        list.append({key, QStringLiteral("replacement %1").arg(i), i % 5 == 0});
    }
    return list;
}

double millisecondsOf(auto work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

void measure(int count, int rounds) {
    auto defaults = SettingsStore::inMemory();
    snippetStore(*defaults).save(snippets(count));
    const QString text = transcript();
    QString result;
    const double first = millisecondsOf([&] { result = applySnippets(text, *defaults); });
    std::vector<double> later;
    for (int i = 0; i < rounds; ++i)
        later.push_back(millisecondsOf([&] { result = applySnippets(text, *defaults); }));
    std::sort(later.begin(), later.end());
    std::printf("%7d snippets: after a change %9.2f ms; then median %7.3f ms, worst %7.3f ms "
                "(%lld characters out)\n",
                count, first, later.at(later.size() / 2), later.back(),
                static_cast<long long>(result.size()));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 50;
    for (const int count : {10, 1'000, 100'000})
        measure(count, rounds);
    return 0;
}
