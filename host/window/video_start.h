#pragma once
// The start of SDL's video for the window: the driver of a display that shows something, and
// the way the window's surface reaches the screen.
#include <string>

namespace host {

// Starts SDL's video with a display that shows something; throws std::runtime_error saying
// why there is none. SIGHUP and SIGQUIT then end the run as SIGINT and SIGTERM do, as a
// closed window does.
void StartVideo();

// How the window surface reaches the screen. On X without a graphics driver korvel's own
// shared image (SharedImage) is the cheapest way, and cheap with one, as only changed
// rectangles go to the server; SDL's surface is drawn through the same kind of image where
// korvel's cannot be had. On Wayland korvel's buffers shared with the compositor
// (WaylandPresenter) take the same part; where they cannot be had SDL puts a texture of the
// best renderer behind the surface. A renderer the user names in SDL_RENDER_DRIVER is the one
// behind the surface. True where the frames may go through korvel's shared image or
// buffers. Throws std::runtime_error
// naming the renderers there are when SDL_RENDER_DRIVER names none of them.
bool ChooseSurfaceBacking();

// Whether the window system lets korvel put the pointer somewhere: not Wayland's.
bool PointerCanBeMoved();

// "cannot open a window: " and SDL's reason, or `without` where SDL gives none.
std::string WindowFailure(const std::string& without);

}  // namespace host
