/*
 * Grabs screen areas through the X server's shared-memory extension. On construction, check()
 * decides once whether the display suits the method. Each grab then makes sure the shared segment
 * is large enough, has the server write the area into it, and copies the pixels into a QImage.
 * Both the segment and the images are kept and reused between grabs; the images are shared with
 * the callers, and a frame becomes free again when the last caller drops it.
 */
#include "desktop/platform/screengrabber.h"

#include "desktop/platform/xcbconnection.h"

#include <xcb/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace KivDesktopCapturer {

namespace {

// Turns a pixel such as 0x00336699 into 0xff336699.
constexpr quint32 OpaqueAlpha = 0xff000000u;

// The result points into the connection's setup data, so it is valid only as long as the
// connection; null when no depth offers the id.
const xcb_visualtype_t *findVisual(const xcb_screen_t *screen, xcb_visualid_t id)
{
    for (xcb_depth_iterator_t depth = xcb_screen_allowed_depths_iterator(screen); depth.rem; xcb_depth_next(&depth)) {
        for (xcb_visualtype_iterator_t visual = xcb_depth_visuals_iterator(depth.data); visual.rem;
             xcb_visualtype_next(&visual)) {
            if (visual.data->visual_id == id)
                return visual.data;
        }
    }
    return nullptr;
}

// The storage size can exceed the depth: a 24-bit pixel commonly takes 32 bits. 0 means that the
// server lists no format for the depth.
int bitsPerPixel(const xcb_setup_t *setup, uint8_t depth)
{
    for (xcb_format_iterator_t format = xcb_setup_pixmap_formats_iterator(setup); format.rem; xcb_format_next(&format)) {
        if (format.data->depth == depth)
            return format.data->bits_per_pixel;
    }
    return 0;
}

} // namespace

class XShmScreenGrabber::Impl
{
public:
    Impl() { reason = check(); }
    ~Impl() { releaseSegment(); }

    // Returns the reason why grabbing cannot work, or an empty string when it can. The connection
    // is tested first because every later step uses it.
    QString check()
    {
        if (!x.isConnected())
            return QStringLiteral("no X display");
        const xcb_query_extension_reply_t *extension = xcb_get_extension_data(x.handle(), &xcb_shm_id);
        if (!extension || !extension->present)
            return QStringLiteral("no MIT-SHM extension");
        xcb_shm_query_version_reply_t *version =
            xcb_shm_query_version_reply(x.handle(), xcb_shm_query_version(x.handle()), nullptr);
        // Segments passed as file descriptors came with version 1.2.
        const bool passesSegments = version
                                    && (version->major_version > 1
                                        || (version->major_version == 1 && version->minor_version >= 2));
        std::free(version);
        if (!passesSegments)
            return QStringLiteral("MIT-SHM without segment passing");
        const xcb_screen_t *screen = x.screen();
        const xcb_visualtype_t *visual = findVisual(screen, screen->root_visual);
        // These masks place the colours as 0xRRGGBB, the layout of Format_RGB32, so grab() needs
        // no conversion of channels.
        const bool trueColor = visual && visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR && visual->red_mask == 0xff0000u
                               && visual->green_mask == 0x00ff00u && visual->blue_mask == 0x0000ffu;
        // Server and client must both be little-endian with 32-bit pixels, since grab() reads the
        // mapping as whole words.
        const bool pixelsAreWords = bitsPerPixel(xcb_get_setup(x.handle()), screen->root_depth) == 32
                                    && xcb_get_setup(x.handle())->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST
                                    && Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
        if ((screen->root_depth != 24 && screen->root_depth != 32) || !trueColor || !pixelsAreWords)
            return QStringLiteral("root visual is not 24/32-bit TrueColor");
        return QString();
    }

    // Grows the segment but never shrinks it: after a 1920x1080 grab (8,294,400 bytes), a
    // 1280x1024 one (5,242,880 bytes) reuses it. On failure no segment is held, because the old
    // one has already been released.
    bool ensureSegment(size_t bytes)
    {
        if (mapped && mappedSize >= bytes)
            return true;
        releaseSegment();
        const xcb_shm_seg_t id = xcb_generate_id(x.handle());
        xcb_generic_error_t *error = nullptr;
        xcb_shm_create_segment_reply_t *reply = xcb_shm_create_segment_reply(
            x.handle(), xcb_shm_create_segment(x.handle(), id, quint32(bytes), 0), &error);
        std::free(error);
        if (!reply)
            return false;
        const int fd = reply->nfd == 1 ? xcb_shm_create_segment_reply_fds(x.handle(), reply)[0] : -1;
        std::free(reply);
        if (fd < 0) {
            // The server has already attached the new segment, so it must be told to drop it on
            // this and the next failure path.
            xcb_shm_detach(x.handle(), id);
            return false;
        }
        // Read-only on this side, as the server is the one that writes. The mapping stays valid
        // after the descriptor is closed.
        void *memory = mmap(nullptr, bytes, PROT_READ, MAP_SHARED, fd, 0);
        ::close(fd);
        if (memory == MAP_FAILED) {
            xcb_shm_detach(x.handle(), id);
            return false;
        }
        segment = id;
        mapped = static_cast<const uchar *>(memory);
        mappedSize = bytes;
        return true;
    }

    void releaseSegment()
    {
        // A non-null mapping stands for the whole segment; without one there is nothing to detach
        // or unmap.
        if (!mapped)
            return;
        xcb_shm_detach(x.handle(), segment);
        // Requests are buffered, so without a flush the server could keep the segment attached
        // until some later request.
        xcb_flush(x.handle());
        munmap(const_cast<uchar *>(mapped), mappedSize);
        mapped = nullptr;
        mappedSize = 0;
    }

    bool grab(const QRect &area, QImage &image)
    {
        if (area.isEmpty() || !ensureSegment(size_t(area.width()) * size_t(area.height()) * 4))
            return false;
        xcb_generic_error_t *error = nullptr;
        // Waiting for the reply matters even though its contents are not used: once it arrives,
        // the server has finished writing the pixels.
        xcb_shm_get_image_reply_t *reply = xcb_shm_get_image_reply(
            x.handle(),
            xcb_shm_get_image(x.handle(), x.root(), qint16(area.x()), qint16(area.y()), quint16(area.width()),
                              quint16(area.height()), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment, 0),
            &error);
        std::free(error);
        if (!reply)
            return false;
        std::free(reply);

        // With all pooled frames in use, the picture goes into an image outside the pool, which is
        // freed when the caller drops it.
        QImage oneOff;
        QImage *picture = freeFrame(area.size());
        if (!picture) {
            oneOff = QImage(area.size(), QImage::Format_RGB32);
            picture = &oneOff;
        }
        if (picture->isNull())
            return false;
        // The unused top byte of a 24-bit pixel is undefined; the image's pixels are opaque.
        const int width = area.width();
        // Source rows follow each other without padding, as 32-bit pixels need none; the target's
        // rows are found through scanLine().
        for (int y = 0; y < area.height(); ++y) {
            const auto *source = reinterpret_cast<const quint32 *>(mapped + size_t(y) * size_t(width) * 4);
            auto *target = reinterpret_cast<quint32 *>(picture->scanLine(y));
            for (int i = 0; i < width; ++i)
                target[i] = source[i] | OpaqueAlpha;
        }
        // Shares the pixels instead of copying them. The pooled frame now has a second holder and
        // is not refilled until the caller's copies are gone.
        image = *picture;
        return true;
    }

    // Grabbed frames go on to the calculation passes, which hold them for a while. A frame that
    // nobody holds any more is filled again: a new image for every grab (16 MB a 4K desktop, ten
    // times a second) left the heap holding more of them the longer capture ran. Null when
    // MaxFrames are all held.
    QImage *freeFrame(const QSize &size)
    {
        // Only this list refers to a detached frame, so no other thread can take it meanwhile.
        frames.erase(std::remove_if(frames.begin(), frames.end(),
                                    [&size](const QImage &frame) { return frame.isDetached() && frame.size() != size; }),
                     frames.end());
        // The pointer refers into the vector, so it holds only until the next call changes the
        // list.
        for (QImage &frame : frames) {
            if (frame.isDetached())
                return &frame;
        }
        // Held frames of an earlier size count towards the limit too, until they are released and
        // erased.
        if (frames.size() >= MaxFrames)
            return nullptr;
        frames.emplace_back(size, QImage::Format_RGB32);
        return &frames.back();
    }

    static constexpr size_t MaxFrames = 8;

    // Declared first, so it is destroyed last; the destructor's body still needs it to detach the
    // segment.
    XcbConnection x;
    // Set once by the constructor. A failed grab does not change it, which lets the fallback
    // grabber tell a failed grab from an unsuitable display.
    QString reason;
    xcb_shm_seg_t segment = 0;
    const uchar *mapped = nullptr;
    size_t mappedSize = 0;
    std::vector<QImage> frames;
};

XShmScreenGrabber::XShmScreenGrabber() : impl(std::make_unique<Impl>()) {}

// Defined here because destroying the unique_ptr needs the complete Impl type.
XShmScreenGrabber::~XShmScreenGrabber() = default;

bool XShmScreenGrabber::isUsable() const { return impl->reason.isEmpty(); }

QString XShmScreenGrabber::unusableReason() const { return impl->reason; }

// Must test usability first, as grab() relies on everything that check() has established.
bool XShmScreenGrabber::grabScreen(const QRect &area, QImage &image) { return isUsable() && impl->grab(area, image); }

} // namespace KivDesktopCapturer
