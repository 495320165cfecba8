/*
 * Decodes Ogg Theora video held in memory and hands out RGBA pictures for a given playback time.
 * The stream's constructor parses the headers and creates the decoder at once, and a failure is
 * kept as an error text on the stream. After that, advanceTo pulls packets from pages and pages
 * from the byte buffer, decodes as many frames as the time asks for and converts only the last
 * picture. Playback runs forward only, since nothing rewinds the read offset or the decoder.
 */
#include "engine/backends/theora/theora_video.h"

#include <theora/theoradec.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// Conversion results can leave the byte range: 278 must become 255, while a bare cast would wrap
// it to 22.
std::uint8_t clampByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

class TheoraStream final : public VideoStream {
public:
    TheoraStream(std::vector<char> bytes, std::string name) : bytes_(std::move(bytes)), name_(std::move(name)) {
        ogg_sync_init(&sync_);
        th_info_init(&info_);
        th_comment_init(&comment_);
        readHeaders();
    }
    ~TheoraStream() override {
        if (decoder_) th_decode_free(decoder_);
        if (setup_) th_setup_free(setup_);
        if (hasStream_) ogg_stream_clear(&stream_);
        th_comment_clear(&comment_);
        th_info_clear(&info_);
        ogg_sync_clear(&sync_);
    }
    TheoraStream(const TheoraStream&) = delete;
    TheoraStream& operator=(const TheoraStream&) = delete;

    // Does no work itself: the constructor has already parsed the headers, so this reports the
    // outcome. It turns false after a damaged frame.
    bool prepare() override { return decoder_ != nullptr && error_.empty(); }
    int width() const override { return decoder_ ? static_cast<int>(info_.pic_width) : 0; }
    int height() const override { return decoder_ ? static_cast<int>(info_.pic_height) : 0; }
    bool finished() const override { return finished_; }
    const std::string& error() const override { return error_; }

    bool advanceTo(double seconds, std::vector<Color32>& pixels) override {
        if (!prepare() || finished_) return false;
        // At 25 frames a second, a first call with 0.1 s decodes the frames starting at 0, 0.04
        // and 0.08 and stops before 0.12. Frames that are passed over are still decoded because
        // later ones build on them.
        bool changed = false;
        // A frame is due once play reaches its start.
        while (!endOfData_ && static_cast<double>(framesDecoded_) * frameDuration_ <= seconds) {
            ogg_packet packet;
            if (!nextPacket(packet)) {
                endOfData_ = true;
                break;
            }
            ogg_int64_t granule = 0;
            const int result = th_decode_packetin(decoder_, &packet, &granule);
            if (result == 0) {
                changed = true;
                ++framesDecoded_;
            } else if (result == TH_DUPFRAME) {
                // A duplicate leaves the picture as it is, so it needs no conversion, yet it fills
                // a time slot and must be counted or later frames would come too late.
                ++framesDecoded_;
            } else {
                fail("a damaged video frame");
                return false;
            }
        }
        if (changed) convert(pixels);
        // Over once the last frame has been on screen for its time.
        if (endOfData_ && static_cast<double>(framesDecoded_) * frameDuration_ <= seconds) finished_ = true;
        return changed;
    }

private:
    void fail(const std::string& what) {
        if (error_.empty()) error_ = name_ + ": " + what;
    }

    // The next page of the file, false at its end.
    bool nextPage(ogg_page& page) {
        // Feeds the file in pieces until libogg has a whole page: 40000 bytes go in as 16384,
        // 16384 and 7232.
        while (ogg_sync_pageout(&sync_, &page) != 1) {
            if (offset_ >= bytes_.size()) return false;
            const size_t chunk = std::min<size_t>(16384, bytes_.size() - offset_);
            char* buffer = ogg_sync_buffer(&sync_, static_cast<long>(chunk));
            std::copy_n(bytes_.data() + offset_, chunk, buffer);
            ogg_sync_wrote(&sync_, static_cast<long>(chunk));
            offset_ += chunk;
        }
        return true;
    }

    // The next packet of the Theora stream (a held-back first data packet comes first).
    bool nextPacket(ogg_packet& packet) {
        // readHeaders had to take this packet to see that the headers were over. If it were not
        // handed back, the first frame, on which later ones depend, would be lost.
        if (heldPacket_) {
            heldPacket_ = false;
            packet = held_;
            return true;
        }
        while (ogg_stream_packetout(&stream_, &packet) != 1) {
            ogg_page page;
            if (!nextPage(page)) return false;
            if (ogg_page_serialno(&page) == stream_.serialno) ogg_stream_pagein(&stream_, &page);
        }
        return true;
    }

    void readHeaders() {
        ogg_page page;
        // The stream's first pages: find the Theora one among them.
        while (!hasStream_) {
            if (!nextPage(page)) return fail("not an Ogg Theora video");
            // Ogg puts the opening pages of all streams before any other page, so the first page
            // without that mark ends the search.
            if (!ogg_page_bos(&page)) return fail("no Theora stream in the file");
            ogg_stream_state candidate;
            ogg_stream_init(&candidate, ogg_page_serialno(&page));
            ogg_stream_pagein(&candidate, &page);
            ogg_packet packet;
            if (ogg_stream_packetout(&candidate, &packet) == 1 &&
                th_decode_headerin(&info_, &comment_, &setup_, &packet) > 0) {
                // The struct copy takes over the candidate's buffers, so the candidate is not
                // cleared on this path; the destructor frees them through stream_.
                stream_ = candidate;
                hasStream_ = true;
            } else {
                ogg_stream_clear(&candidate);
            }
        }
        // The two further headers; the first data packet ends them and is kept for decoding.
        for (;;) {
            ogg_packet packet;
            if (!nextPacket(packet)) return fail("the video's headers are cut short");
            const int result = th_decode_headerin(&info_, &comment_, &setup_, &packet);
            if (result > 0) continue;
            if (result < 0) return fail("damaged video headers");
            // Copies only the struct; its data still points into stream_'s buffer. That holds
            // because nextPacket returns this packet before it touches the stream again.
            held_ = packet;
            heldPacket_ = true;
            break;
        }
        if (info_.fps_numerator == 0 || info_.fps_denominator == 0 || info_.pic_width == 0 || info_.pic_height == 0) {
            return fail("the video gives no frame rate or size");
        }
        frameDuration_ = static_cast<double>(info_.fps_denominator) / static_cast<double>(info_.fps_numerator);
        decoder_ = th_decode_alloc(&info_, setup_);
        if (!decoder_) fail("the video's format is not supported");
    }

    // The shown picture, YCbCr (BT.601, studio range) to RGBA, rows from the bottom.
    void convert(std::vector<Color32>& pixels) {
        th_ycbcr_buffer planes;
        th_decode_ycbcr_out(decoder_, planes);
        const int w = static_cast<int>(info_.pic_width);
        const int h = static_cast<int>(info_.pic_height);
        const int x0 = static_cast<int>(info_.pic_x);
        const int y0 = static_cast<int>(info_.pic_y);
        const int xShift = (info_.pixel_fmt & 1) ? 0 : 1;  // 4:2:0 and 4:2:2 halve the chroma width
        const int yShift = info_.pixel_fmt == TH_PF_420 ? 1 : 0;
        pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y) {
            const int sy = y0 + y;
            const unsigned char* luma = planes[0].data + static_cast<ptrdiff_t>(sy) * planes[0].stride;
            const unsigned char* cb = planes[1].data + static_cast<ptrdiff_t>(sy >> yShift) * planes[1].stride;
            const unsigned char* cr = planes[2].data + static_cast<ptrdiff_t>(sy >> yShift) * planes[2].stride;
            Color32* row = pixels.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w);
            for (int x = 0; x < w; ++x) {
                // The picture is a window inside the coded frame. Its offset is added before the
                // chroma shift, so with an offset of 1 and halved chroma, column 2 reads luma 3
                // and chroma 1.
                const int sx = x0 + x;
                // Fixed point with 8 fraction bits: 298/256 stretches luma 16..235 to 0..255, and
                // the added 128 rounds. Luma 235 with neutral chroma gives 219 * 298 + 128 =
                // 65390, which shifts down to 255.
                const int c = (luma[sx] - 16) * 298;
                const int d = cb[sx >> xShift] - 128;
                const int e = cr[sx >> xShift] - 128;
                row[x] = Color32(clampByte((c + 409 * e + 128) >> 8), clampByte((c - 100 * d - 208 * e + 128) >> 8),
                                 clampByte((c + 516 * d + 128) >> 8), 255);
            }
        }
    }

    std::vector<char> bytes_;
    std::string name_;
    size_t offset_ = 0;
    ogg_sync_state sync_{};
    ogg_stream_state stream_{};
    bool hasStream_ = false;
    th_info info_{};
    th_comment comment_{};
    th_setup_info* setup_ = nullptr;
    th_dec_ctx* decoder_ = nullptr;
    ogg_packet held_{};
    bool heldPacket_ = false;
    double frameDuration_ = 0;
    long framesDecoded_ = 0;
    // Set when the packets run out, while the last frame may still be on screen; finished_ follows
    // once its time is over.
    bool endOfData_ = false;
    bool finished_ = false;
    std::string error_;
};

}  // namespace

std::unique_ptr<VideoStream> TheoraVideo::open(const std::string& name) { return openFile(folder_ / name); }

std::unique_ptr<VideoStream> TheoraVideo::openFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // An unreadable file still yields a stream, one that carries the message, so callers need no
    // null check.
    if (!in) return std::make_unique<FailedVideoStream>(file.string() + ": cannot be read");
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return std::make_unique<TheoraStream>(std::move(bytes), file.filename().string());
}

}  // namespace engine
