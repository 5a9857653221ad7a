// The services one World runs with (input, the store, the device, sound, drawing, the game's
// state ...), each reached by its type. The composer sets them; the World owns none of them, and
// two Worlds in one process each have their own.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <typeinfo>
#include <vector>

namespace vt {

class Services {
 public:
  // Null clears the slot. A service is set once per World by whoever composes it.
  template <class T> void Set(T* service) {
    for (Slot& s : slots_) {
      if (*s.type == typeid(T)) {
        s.ptr = service;
        return;
      }
    }
    if (service) slots_.push_back({&typeid(T), service});
  }
  // The service, or null when this World runs without it.
  template <class T> T* Find() const {
    // The same type_info object first: comparing two by name costs a string compare per slot, and
    // objects that are switched on by the thousand ask for a service each time.
    const std::type_info& type = typeid(T);
    for (const Slot& s : slots_)
      if (s.type == &type) return static_cast<T*>(s.ptr);
    // A copy of it from another library: one slot per type, so the answer is the same.
    for (const Slot& s : slots_)
      if (*s.type == type) return static_cast<T*>(s.ptr);
    return nullptr;
  }
  // The service this World cannot run without: a World composed without it is a programming
  // error, reported loudly rather than limping on.
  template <class T> T& Get() const {
    if (T* p = Find<T>()) return *p;
    std::fprintf(stderr, "voltrush: the World has no %s service\n", typeid(T).name());
    std::abort();
  }

 private:
  struct Slot {
    const std::type_info* type;
    void* ptr;
  };
  std::vector<Slot> slots_;
};

}  // namespace vt
