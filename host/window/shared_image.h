#pragma once
// Frames handed to an X server through an image in memory it shares with korvel, without
// waiting for the server after each one. The image is sent on a connection of its own, which
// nothing watches: the server's word that it has finished with the image (a completion event)
// wakes nobody, and is read only when the next frame is about to draw into the image again,
// so that never two frames are in flight. A frame costs the program one write to the server
// and as a rule one read from it. Where the server has no MIT-SHM (a remote display, some
// servers), the image is korvel's own and the rectangles' pixels are copied into the
// requests, a frame still in one write and without waiting for the server. The window itself,
// its input and its events stay SDL's.
#include <SDL.h>

#include <memory>
#include <optional>
#include <vector>

#include "host/frame.h"
#include "host/geometry.h"

namespace host {

class SharedImage {
 public:
  // Nothing where the window is not on X or its pixels are not 32-bit colour. A server that
  // cannot share korvel's memory (a remote display) says so only when it refuses the first
  // segment (Next): the image is copied from then on.
  static std::unique_ptr<SharedImage> Open(SDL_Window* window);
  ~SharedImage();
  SharedImage(const SharedImage&) = delete;
  SharedImage& operator=(const SharedImage&) = delete;

  ChannelOrder order() const { return order_; }
  // The window's size as the server last said it, read without asking it: what has come
  // is read, one read that does not wait.
  Size WindowSize();

  struct Frame {
    Pixel32* pixels;
    int pitch;  // in pixels
    Size size;  // the window's
  };
  // The image to draw the next frame into, the window's size, once the server has finished
  // with the last frame. It holds the last frame unless its size changed. Nothing when no
  // image could be made (no shared memory, a broken connection): korvel then draws otherwise.
  std::optional<Frame> Next();
  // Hands the rectangles of the image drawn since Next to the server.
  void Send(const std::vector<SDL_Rect>& rects);

 private:
  struct X;
  explicit SharedImage(std::unique_ptr<X> x, ChannelOrder order);
  void TakeEvents();
  // False when the connection broke.
  bool WaitForServer();
  bool Resize(Size size);
  void Release();
  // Sends `rects` of an image the server does not share, their pixels in the requests, in
  // one write.
  void SendCopies(const std::vector<SDL_Rect>& rects);
  void PutRows(Rect r);

  std::unique_ptr<X> x_;
  ChannelOrder order_;
};

}  // namespace host
