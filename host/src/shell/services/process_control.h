// Process control: the "process" service.
//
// restart ends the event loop and then starts the application anew (see
// bundle.h for which program); exit { code } ends the loop with that code.
// Both answer null; the page rarely sees it, as the process is ending.
#pragma once

#include "shell/lifecycle.h"
#include "shell/service.h"

namespace tavimek::shell {

[[nodiscard]] Service process_service(Lifecycle& lifecycle);

}  // namespace tavimek::shell
