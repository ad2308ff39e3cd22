#include "transcription/streamed_request_body.h"

namespace tavrel {

StreamedRequestBody::StreamedRequestBody() {
    auto [output, input] = makeChunkStream();
    m_output = std::move(output);
    m_input = std::move(input);
}

ChunkReader StreamedRequestBody::takeInputStream() {
    return std::move(m_input);
}

void StreamedRequestBody::write(QByteArray bytes) const {
    if (!bytes.isEmpty())
        m_output.yield(std::move(bytes));
}

void StreamedRequestBody::finish() const {
    m_output.finish();
}

} // namespace tavrel
