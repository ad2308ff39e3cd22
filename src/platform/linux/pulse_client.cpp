#include "platform/linux/pulse_client.h"

#include <pulse/pulseaudio.h>

namespace tavrel {

pa_threaded_mainloop* startThreadedMainloop(const char* name) {
    pa_threaded_mainloop* mainloop = pa_threaded_mainloop_new();
    if (!mainloop)
        return nullptr;
    pa_threaded_mainloop_set_name(mainloop, name);
    if (pa_threaded_mainloop_start(mainloop) < 0) {
        pa_threaded_mainloop_free(mainloop);
        return nullptr;
    }
    return mainloop;
}

pa_context* newTavrelContext(pa_threaded_mainloop* mainloop) {
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Tavrel");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "fr.tavrel.vivazid");
    pa_context* context =
        pa_context_new_with_proplist(pa_threaded_mainloop_get_api(mainloop), "Tavrel", properties);
    pa_proplist_free(properties);
    return context;
}

} // namespace tavrel
