#include "keychain/libsecret_backend.h"

#include <libsecret/secret.h>

#include <memory>
#include <string>

namespace tavimek::keychain {
namespace {

// --- a Secret Service proxy that never prompts ------------------------------
//
// libsecret hands every prompt (unlocking a collection, creating the first
// one) to the service object's prompt methods. These refuse at once, so the
// operation that needed the prompt fails instead of waiting for a person.

struct TavimekPromptlessService {
  SecretService parent;
};

struct TavimekPromptlessServiceClass {
  SecretServiceClass parent_class;
};

G_DEFINE_TYPE(TavimekPromptlessService, tavimek_promptless_service, SECRET_TYPE_SERVICE)

constexpr char kPromptRefused[] = "the keychain needs a prompt, which the host does not show";

GVariant* refuse_prompt_sync(SecretService*, SecretPrompt*, GCancellable*, const GVariantType*,
                             GError** error) {
  g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, kPromptRefused);
  return nullptr;
}

void refuse_prompt_async(SecretService* self, SecretPrompt*, const GVariantType*, GCancellable*,
                         GAsyncReadyCallback callback, gpointer user_data) {
  g_task_report_new_error(self, callback, user_data,
                          reinterpret_cast<gpointer>(refuse_prompt_async), G_IO_ERROR,
                          G_IO_ERROR_PERMISSION_DENIED, "%s", kPromptRefused);
}

GVariant* refuse_prompt_finish(SecretService*, GAsyncResult* result, GError** error) {
  return static_cast<GVariant*>(g_task_propagate_pointer(G_TASK(result), error));
}

void tavimek_promptless_service_class_init(TavimekPromptlessServiceClass* klass) {
  klass->parent_class.prompt_sync = refuse_prompt_sync;
  klass->parent_class.prompt_async = refuse_prompt_async;
  klass->parent_class.prompt_finish = refuse_prompt_finish;
}

void tavimek_promptless_service_init(TavimekPromptlessService*) {}

// --- items -------------------------------------------------------------------

const SecretSchema* session_schema() {
  static const SecretSchema schema = {
      "com.tavimek.desktop.SessionSecret",
      SECRET_SCHEMA_NONE,  // match xdg:schema too: other programs' items stay out
      {
          {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
      },
  };
  return &schema;
}

struct HashTableUnref {
  void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using Attributes = std::unique_ptr<GHashTable, HashTableUnref>;

// --- one keychain call ---------------------------------------------------------

// Where an asynchronous operation leaves its result.
struct Pending {
  GAsyncResult* result = nullptr;
  Pending() = default;
  Pending(const Pending&) = delete;
  Pending& operator=(const Pending&) = delete;
  ~Pending() {
    if (result != nullptr) g_object_unref(result);
  }
};

void on_ready(GObject*, GAsyncResult* result, gpointer pending) {
  static_cast<Pending*>(pending)->result = G_ASYNC_RESULT(g_object_ref(result));
}

// The span of one call: a private main context that is the calling thread's
// default while the call runs (so libsecret and GDBus deliver every result
// here and nothing else of the thread runs meanwhile), a cancellable, and
// the deadline that cancels it.
class Call {
 public:
  Call() : context_(g_main_context_new()), cancellable_(g_cancellable_new()) {
    g_main_context_push_thread_default(context_);
    deadline_ = g_timeout_source_new(static_cast<guint>(kKeychainDeadline.count()));
    g_source_set_callback(deadline_, on_deadline, this, nullptr);
    g_source_attach(deadline_, context_);
  }

  ~Call() {
    g_source_destroy(deadline_);
    g_source_unref(deadline_);
    if (service_ != nullptr) g_object_unref(service_);
    // Finished operations may still have queued clean-up here (signal
    // subscriptions of the proxy); let it run before the context goes.
    for (int i = 0; i < 100 && g_main_context_iteration(context_, FALSE); ++i) {
    }
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
    g_object_unref(cancellable_);
  }

  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  [[nodiscard]] GCancellable* cancellable() const { return cancellable_; }

  GAsyncResult* wait(const Pending& pending) {
    while (pending.result == nullptr) g_main_context_iteration(context_, TRUE);
    return pending.result;
  }

  // Connects to the Secret Service; false when it cannot be reached.
  bool open() {
    Pending opened;
    secret_service_open(tavimek_promptless_service_get_type(), nullptr, SECRET_SERVICE_NONE,
                        cancellable_, on_ready, &opened);
    g_autoptr(GError) error = nullptr;
    service_ = secret_service_open_finish(wait(opened), &error);
    return service_ != nullptr;
  }

  [[nodiscard]] SecretService* service() const { return service_; }

  // What a failed operation means: a service that did not answer (gone,
  // never there, or past the deadline) is unreachable; every answer that
  // says no (locked, refused prompt, access denied) is a failure.
  [[nodiscard]] KeychainStatus status_of(const GError* error) const {
    if (timed_out_) return KeychainStatus::kUnreachable;
    if (error->domain == G_DBUS_ERROR) {
      switch (error->code) {
        case G_DBUS_ERROR_SERVICE_UNKNOWN:
        case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
        case G_DBUS_ERROR_NO_SERVER:
        case G_DBUS_ERROR_DISCONNECTED:
        case G_DBUS_ERROR_NO_REPLY:
        case G_DBUS_ERROR_TIMEOUT:
        case G_DBUS_ERROR_TIMED_OUT:
        case G_DBUS_ERROR_NO_NETWORK:
        case G_DBUS_ERROR_SPAWN_EXEC_FAILED:
        case G_DBUS_ERROR_SPAWN_FORK_FAILED:
        case G_DBUS_ERROR_SPAWN_CHILD_EXITED:
        case G_DBUS_ERROR_SPAWN_CHILD_SIGNALED:
        case G_DBUS_ERROR_SPAWN_FAILED:
        case G_DBUS_ERROR_SPAWN_SETUP_FAILED:
        case G_DBUS_ERROR_SPAWN_CONFIG_INVALID:
        case G_DBUS_ERROR_SPAWN_SERVICE_INVALID:
        case G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND:
        case G_DBUS_ERROR_SPAWN_PERMISSIONS_INVALID:
        case G_DBUS_ERROR_SPAWN_FILE_INVALID:
        case G_DBUS_ERROR_SPAWN_NO_MEMORY:
          return KeychainStatus::kUnreachable;
        default:
          return KeychainStatus::kFailed;
      }
    }
    if (error->domain == G_IO_ERROR) {
      switch (error->code) {
        case G_IO_ERROR_CLOSED:
        case G_IO_ERROR_CONNECTION_CLOSED:
        case G_IO_ERROR_TIMED_OUT:
        case G_IO_ERROR_NOT_CONNECTED:
        case G_IO_ERROR_CONNECTION_REFUSED:
          return KeychainStatus::kUnreachable;
        default:
          return KeychainStatus::kFailed;
      }
    }
    return KeychainStatus::kFailed;
  }

 private:
  static gboolean on_deadline(gpointer self) {
    auto* call = static_cast<Call*>(self);
    call->timed_out_ = true;
    g_cancellable_cancel(call->cancellable_);
    return G_SOURCE_REMOVE;
  }

  GMainContext* context_;
  GCancellable* cancellable_;
  GSource* deadline_ = nullptr;
  SecretService* service_ = nullptr;
  bool timed_out_ = false;
};

KeychainAnswer answer(KeychainStatus status, std::string password = {}) {
  return {status, std::move(password)};
}

// Attributes are C strings: a name with a NUL byte would name another item.
bool usable_name(std::string_view name) { return name.find('\0') == std::string_view::npos; }

// The attributes that name one session item: the service and the account.
Attributes item_attributes(const std::string& service, const std::string& account) {
  return Attributes(secret_attributes_build(session_schema(), "service", service.c_str(), "account",
                                            account.c_str(), nullptr));
}

}  // namespace

KeychainAnswer LibsecretBackend::find(std::string_view account) {
  if (!usable_name(account)) return answer(KeychainStatus::kFailed);
  Call call;
  if (!call.open()) return answer(KeychainStatus::kUnreachable);
  const std::string name(account);
  const Attributes attributes = item_attributes(service_, name);
  Pending looked_up;
  secret_service_lookup(call.service(), session_schema(), attributes.get(), call.cancellable(),
                        on_ready, &looked_up);
  g_autoptr(GError) error = nullptr;
  g_autoptr(SecretValue) value =
      secret_service_lookup_finish(call.service(), call.wait(looked_up), &error);
  if (error != nullptr) return answer(call.status_of(error));
  if (value == nullptr) return answer(KeychainStatus::kNotFound);
  gsize length = 0;
  const gchar* data = secret_value_get(value, &length);
  return answer(KeychainStatus::kDone, std::string(data, length));
}

KeychainAnswer LibsecretBackend::store(std::string_view account, std::string_view password) {
  if (!usable_name(account)) return answer(KeychainStatus::kFailed);
  Call call;
  if (!call.open()) return answer(KeychainStatus::kUnreachable);
  const std::string name(account);
  const Attributes attributes = item_attributes(service_, name);
  const std::string label = "Tavimek Desktop session: " + name;
  // libsecret copies the password into its own non-swappable memory.
  g_autoptr(SecretValue) value =
      secret_value_new(password.data(), static_cast<gssize>(password.size()), "text/plain");
  Pending stored;
  secret_service_store(call.service(), session_schema(), attributes.get(),
                       SECRET_COLLECTION_DEFAULT, label.c_str(), value, call.cancellable(),
                       on_ready, &stored);
  g_autoptr(GError) error = nullptr;
  if (!secret_service_store_finish(call.service(), call.wait(stored), &error)) {
    return answer(error != nullptr ? call.status_of(error) : KeychainStatus::kFailed);
  }
  return answer(KeychainStatus::kDone);
}

KeychainAnswer LibsecretBackend::remove(std::string_view account) {
  if (!usable_name(account)) return answer(KeychainStatus::kFailed);
  Call call;
  if (!call.open()) return answer(KeychainStatus::kUnreachable);
  const std::string name(account);
  const Attributes attributes = item_attributes(service_, name);
  Pending cleared;
  secret_service_clear(call.service(), session_schema(), attributes.get(), call.cancellable(),
                       on_ready, &cleared);
  g_autoptr(GError) error = nullptr;
  if (secret_service_clear_finish(call.service(), call.wait(cleared), &error)) {
    return answer(KeychainStatus::kDone);
  }
  if (error != nullptr) return answer(call.status_of(error));

  // Nothing removed: libsecret only removes unlocked items, and reports a
  // locked one as if there were none. Look again, locked items included
  // (without unlocking, so without a prompt).
  Pending searched;
  secret_service_search(call.service(), session_schema(), attributes.get(), SECRET_SEARCH_ALL,
                        call.cancellable(), on_ready, &searched);
  GList* items = secret_service_search_finish(call.service(), call.wait(searched), &error);
  if (error != nullptr) return answer(call.status_of(error));
  const bool left = items != nullptr;
  g_list_free_full(items, g_object_unref);
  return answer(left ? KeychainStatus::kFailed : KeychainStatus::kNotFound);
}

}  // namespace tavimek::keychain
