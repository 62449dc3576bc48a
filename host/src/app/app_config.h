// The application's fixed configuration: identity, the main window, the
// grants of its page and the assets it serves. Built once at start-up by
// make_app_context(); plain data afterwards.
#pragma once

#include <string_view>

#include "app_identity.h"
#include "shell/shell_config.h"

namespace tavimek {

struct AppIdentity {
  // Generated from the build's project() and identity (app_identity.h.in).
  std::string_view product_name = identity::kProductName;
  std::string_view version = identity::kVersion;
  std::string_view bundle_identifier = identity::kBundleIdentifier;
  std::string_view executable = identity::kExecutable;
  std::string_view authors = "Tavimek";
};

inline constexpr AppIdentity kIdentity{};

struct AppContext {
  AppIdentity identity;
  shell::ShellConfig shell;
};

// Builds the context; throws only on allocation failure.
[[nodiscard]] AppContext make_app_context();

// The commands the main window's page may call (besides the own ones).
[[nodiscard]] std::vector<shell::Grant> main_window_grants();

}  // namespace tavimek
