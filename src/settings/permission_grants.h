#pragma once

namespace tavrel {

class AppConfigurationModel;
class Logger;

// The grant actions of the onboarding steps and the banner rows. The slow reads and requests run
// off the main thread; the model is refreshed afterwards.

// By the microphone's status: denied or restricted opens the sound settings; not determined
// asks, logs "microphone requestAccess granted=…" to log and refreshes; otherwise refreshes.
void grantMicrophone(AppConfigurationModel& model, const Logger& log);
// Asks for accessibility trust (switches the accessibility bus on), then refreshes.
void grantAccessibility(AppConfigurationModel& model);

} // namespace tavrel
