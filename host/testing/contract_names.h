// The contract's command names (contract/bridge.json) as strings, for tests
// that call commands by name.
#pragma once

#include <string>

#include "contract/bridge_contract.h"

namespace tavimek::command_names {

// Each constant copies a generated contract name into a std::string, so a test follows the
// contract when a command is renamed there. The source namespaces sort commands into own, granted
// and ungranted; the names here drop that distinction.
inline const std::string kGetSessionSecret(contract::commands::own::kGetSessionSecret);
inline const std::string kSetSessionSecret(contract::commands::own::kSetSessionSecret);
inline const std::string kDeleteSessionSecret(contract::commands::own::kDeleteSessionSecret);
inline const std::string kOpenUrl(contract::commands::granted::kOpenerOpenUrl);
inline const std::string kRevealItemInDir(contract::commands::granted::kOpenerRevealItemInDir);
inline const std::string kProcessRestart(contract::commands::granted::kProcessRestart);
// Unlike its neighbours this one comes from the ungranted group, so moving the command between
// groups in the contract breaks the build here.
inline const std::string kProcessExit(contract::commands::ungranted::kProcessExit);
inline const std::string kUpdaterCheck(contract::commands::granted::kUpdaterCheck);
inline const std::string kUpdaterInstall(contract::commands::granted::kUpdaterInstall);
inline const std::string kUpdaterDownload(contract::commands::granted::kUpdaterDownload);
inline const std::string kUpdaterDownloadAndInstall(
    contract::commands::granted::kUpdaterDownloadAndInstall);

}  // namespace tavimek::command_names
