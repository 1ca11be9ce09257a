/*
 * Opens a short-lived connection of its own to the Wayland display, listens to the globals its
 * registry announces, and closes the connection before answering.
 */
#include "host/window/wayland_seat.h"

#include <wayland-client.h>

#include <cstring>

namespace host {

namespace {

void NoteGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
  if (std::strcmp(interface, wl_seat_interface.name) == 0) *static_cast<bool*>(data) = true;
}

void IgnoreRemoval(void*, wl_registry*, uint32_t) {}

}  // namespace

std::optional<bool> WaylandDisplayHasSeat() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return std::nullopt;
  bool seat = false;
  static const wl_registry_listener kListener{.global = NoteGlobal, .global_remove = IgnoreRemoval};
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kListener, &seat);
  // NoteGlobal runs inside this roundtrip, which returns once the compositor has announced its
  // globals; until then `seat` is false whatever the display offers.
  const bool answered = wl_display_roundtrip(display) >= 0;
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  if (!answered) return std::nullopt;
  return seat;
}

}  // namespace host
