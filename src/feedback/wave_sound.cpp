#include "feedback/wave_sound.h"

#include <QtEndian>
#include <algorithm>
#include <climits>

namespace tavrel {

namespace {

constexpr quint16 integerPcm = 1;
constexpr quint16 bitsPerSample = 16;
constexpr qsizetype chunkHeaderSize = 8;
constexpr qsizetype formatSize = 16;

struct WaveFormat {
    quint16 tag = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint16 blockAlign = 0;
    quint16 bits = 0;
};

WaveFormat formatFrom(const char* chunk) {
    return {qFromLittleEndian<quint16>(chunk), qFromLittleEndian<quint16>(chunk + 2),
            qFromLittleEndian<quint32>(chunk + 4), qFromLittleEndian<quint16>(chunk + 12),
            qFromLittleEndian<quint16>(chunk + 14)};
}

bool isPlayable(const WaveFormat& format) {
    return format.tag == integerPcm && format.bits == bitsPerSample && format.channels > 0 &&
           format.sampleRate > 0 && format.sampleRate <= INT_MAX &&
           format.blockAlign == format.channels * bitsPerSample / 8;
}

} // namespace

std::optional<PcmSound> pcmFromWave(const QByteArray& file) {
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<WaveFormat> format;
    // Chunks follow one another, each padded to an even size; the RIFF size is not trusted.
    for (qsizetype at = 12; at + chunkHeaderSize <= file.size();) {
        const QByteArray id = file.mid(at, 4);
        const qsizetype size = qFromLittleEndian<quint32>(file.constData() + at + 4);
        const qsizetype body = at + chunkHeaderSize;
        const qsizetype available = std::min(size, file.size() - body);
        if (id == "fmt " && available >= formatSize) {
            format = formatFrom(file.constData() + body);
        } else if (id == "data") {
            if (!format || !isPlayable(*format))
                return std::nullopt;
            const qsizetype frames = available / format->blockAlign;
            if (frames == 0)
                return std::nullopt;
            return PcmSound{static_cast<int>(format->sampleRate), format->channels,
                            file.mid(body, frames * format->blockAlign)};
        }
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

} // namespace tavrel
