#pragma once

namespace tavrel {

// The default padding around the settings' content (tabs' cards, the banner's rows).
constexpr int defaultPadding = 16;

} // namespace tavrel
