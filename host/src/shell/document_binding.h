// Which document of the main frame may use the bridge.
//
// Every load that commits in the main frame retires the key of the document
// before it; a document of the app's own origin gets a fresh key, which the
// shell hands to that document's relay alone. A message counts only with the
// key of the document shown now, so a document that is being replaced (or a
// message that was on its way while the next document committed) can no
// longer run a command.
// Main thread only.
#pragma once

#include <optional>
#include <string>

namespace tavimek::shell {

class DocumentBinding {
 public:
  // A load committed in the main frame. Returns the new document's key when
  // it is one of the app's own documents, else nullopt (no document may
  // then use the bridge).
  std::optional<std::string> commit(bool own_document);

  // The current own document's key; empty while the main frame shows a
  // document that is not the app's own.
  [[nodiscard]] const std::string& key() const { return key_; }

 private:
  std::string key_;
};

}  // namespace tavimek::shell
