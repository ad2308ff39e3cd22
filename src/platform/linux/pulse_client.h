#pragma once

struct pa_context;
struct pa_threaded_mainloop;

namespace tavrel {

// A PulseAudio threaded main loop whose thread carries name, started; nothing when it cannot
// start.
pa_threaded_mainloop* startThreadedMainloop(const char* name);

// A new connection of Tavrel's on mainloop, not yet connected; nothing when it cannot be made.
pa_context* newTavrelContext(pa_threaded_mainloop* mainloop);

} // namespace tavrel
