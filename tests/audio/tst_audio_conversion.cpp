#include "audio/audio_converter.h"
#include "audio/audio_level_meter.h"
#include "pcm.h"

#include <QTest>

using namespace tavrel;
using namespace tavrel::testing;

Q_DECLARE_METATYPE(AudioFormat)

namespace {

// Feeds seconds of a tone in 10 ms buffers, then drains, as a capture would.
QByteArray convertTone(const AudioFormat& format, double frequency, double amplitude,
                       double seconds) {
    auto converter = AudioConverter::create(format);
    const int total = static_cast<int>(format.sampleRate * seconds);
    const int step = static_cast<int>(format.sampleRate / 100);
    QByteArray output;
    for (int first = 0; first < total; first += step) {
        const int frames = std::min(step, total - first);
        const QByteArray input = tone(format, frequency, amplitude, frames, first);
        output += converter->convert(input.constData(), static_cast<std::size_t>(frames));
    }
    return output + converter->drain();
}

} // namespace

class TestAudioConversion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void toneKeepsPitchLoudnessAndLength_data() {
        QTest::addColumn<AudioFormat>("format");
        const auto i16 = AudioSampleFormat::int16;
        const auto i32 = AudioSampleFormat::int32;
        const auto f32 = AudioSampleFormat::float32;
        QTest::newRow("48k stereo float") << AudioFormat{48000, 2, f32, true};
        QTest::newRow("44.1k stereo int16") << AudioFormat{44100, 2, i16, true};
        QTest::newRow("96k mono int32") << AudioFormat{96000, 1, i32, true};
        QTest::newRow("8k mono int16") << AudioFormat{8000, 1, i16, true};
        QTest::newRow("16k stereo float") << AudioFormat{16000, 2, f32, true};
        QTest::newRow("16k mono int16") << AudioFormat{16000, 1, i16, true};
    }

    void toneKeepsPitchLoudnessAndLength() {
        QFETCH(AudioFormat, format);
        const QByteArray output = convertTone(format, 440, 0.5, 1.0);

        QCOMPARE(output.size() % 2, 0);
        const auto samples = samplesOf(output);
        QVERIFY2(std::abs(static_cast<int>(samples.size()) - 16000) <= 1,
                 qPrintable(QString::number(samples.size())));
        // 440 Hz crosses zero 880 times a second; the filter's edges may blur a couple.
        QVERIFY(std::abs(zeroCrossingsOf(samples) - 880) <= 4);
        QVERIFY2(std::abs(rmsOf(samples) - 0.5 / std::sqrt(2.0)) < 0.02,
                 qPrintable(QString::number(rmsOf(samples))));
    }

    void matchingFormatPassesBytesThrough() {
        const QByteArray input = tone(target, 1000, 0.3, 1600);
        auto converter = AudioConverter::create(target);
        QCOMPARE(converter->convert(input.constData(), 1600), input);
        QCOMPARE(converter->drain(), QByteArray());
    }

    void interleavedChannelsAreMixedDown() {
        const AudioFormat stereo{16000, 2, AudioSampleFormat::int16, true};
        const auto left = samplesOf(tone(target, 300, 0.4, 320));
        std::vector<std::int16_t> opposite;
        for (auto s : left) {
            opposite.push_back(s);
            opposite.push_back(static_cast<std::int16_t>(-s));
        }
        auto converter = AudioConverter::create(stereo);
        const QByteArray out = converter->convert(opposite.data(), left.size());
        QCOMPARE(out.size(), static_cast<qsizetype>(left.size() * 2));
        QCOMPARE(rmsOf(samplesOf(out)), 0.0);
    }

    void downsamplingFiltersWhatTheTargetCannotCarry() {
        // 12 kHz lies above the 8 kHz Nyquist limit of the target; unfiltered it would fold
        // back to 4 kHz at full strength.
        const AudioFormat format{48000, 1, AudioSampleFormat::float32, true};
        const auto samples = samplesOf(convertTone(format, 12000, 0.8, 0.5));
        QVERIFY2(rmsOf(samples) < 0.01, qPrintable(QString::number(rmsOf(samples))));
    }

    void unusableFormatHasNoConverter() {
        QVERIFY(!AudioConverter::create(AudioFormat{0, 1, AudioSampleFormat::int16, true}));
        QVERIFY(!AudioConverter::create(AudioFormat{48000, 0, AudioSampleFormat::int16, true}));
    }

    void levelScale_data() {
        QTest::addColumn<QByteArray>("samples");
        QTest::addColumn<float>("expected");
        std::vector<std::int16_t> square;
        for (int i = 0; i < 800; ++i)
            square.push_back(i % 40 < 20 ? 32767 : -32767);
        auto bytes = [](const std::vector<std::int16_t>& s) {
            return QByteArray(reinterpret_cast<const char*>(s.data()),
                              static_cast<qsizetype>(s.size() * 2));
        };
        QTest::newRow("full-scale square") << bytes(square) << 1.0f;
        QTest::newRow("silence") << silence(target, 800) << 0.0f;
        QTest::newRow("no samples") << QByteArray() << 0.0f;
        // -60 dBFS is below the floor of the scale.
        QTest::newRow("-60 dBFS") << tone(target, 440, 0.001 * std::sqrt(2.0), 1600) << 0.0f;
        // A sine peaking at 0.0795 has an RMS of -25 dBFS, the middle of the scale.
        QTest::newRow("-25 dBFS") << tone(target, 500, 0.0795, 1600) << 0.5f;
    }

    void levelScale() {
        QFETCH(QByteArray, samples);
        QFETCH(float, expected);
        const auto values = samplesOf(samples);
        const float level = AudioLevelMeter::level(values);
        QVERIFY2(std::abs(level - expected) < 0.01f, qPrintable(QString::number(level)));
    }

    void reportsAreThinnedToThePeakSinceTheLast() {
        AudioLevelMeter meter;
        const std::int64_t ms = 1'000'000;
        QCOMPARE(meter.process(0.2f, 5'000 * ms), std::optional<float>(0.2f));
        QCOMPARE(meter.process(0.8f, 5'010 * ms), std::nullopt);
        QCOMPARE(meter.process(0.3f, 5'020 * ms), std::nullopt);
        QCOMPARE(meter.process(0.1f, 5'000 * ms + 33'333'333), std::optional<float>(0.8f));
        QCOMPARE(meter.process(0.4f, 5'100 * ms), std::optional<float>(0.4f));
    }
};

QTEST_GUILESS_MAIN(TestAudioConversion)
#include "tst_audio_conversion.moc"
