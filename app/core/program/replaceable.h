// A process-wide function the program calls where it would otherwise reach the desktop (a message
// box, a file dialog, the desktop's opener) or tell the learner of an event. Tests put a stand-in
// there, the program its handler; empty means the default way. Set at run time only, never
// during static initialisation.
#pragma once

#include <utility>

namespace pellacor {

template <typename Function>  // a std::function
class Replaceable {
 public:
  // Puts f in place (empty: the default way again); returns what stood there before.
  Function replace(Function f) { return std::exchange(f_, std::move(f)); }

  explicit operator bool() const { return static_cast<bool>(f_); }

  template <typename... Args>
  decltype(auto) operator()(Args&&... args) const {
    return f_(std::forward<Args>(args)...);
  }

 private:
  Function f_;
};

}  // namespace pellacor
