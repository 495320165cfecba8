// make_title_video: draws the logo video the wait screen plays, content/videos/title.ogv: three
// seconds at 24 frames a second, 320 × 180, encoded as Ogg Theora with Debian's libtheoraenc.
// A kestrel's silhouette glides in over a dawn sky, the sun rises behind it and the picture
// fades to the dark of the title screen. Every frame is drawn from the frame number alone, and
// the encoder is deterministic, so a run gives the same file.
//
// Usage:   build/debug/tools/make_title_video [OUTPUT_FILE]   (default: content/videos/title.ogv)
#include <theora/theoraenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr int kFrameWidth = 320;   // the coded frame: multiples of 16
constexpr int kFrameHeight = 192;
constexpr int kFramesPerSecond = 24;
constexpr int kFrames = 3 * kFramesPerSecond;

struct Rgb {
    float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

float smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Inside the bird: a body and two swept wings, in units where the bird spans about 1.
bool insideBird(float x, float y, float flap) {
    // Body: an ellipse.
    if ((x * x) / 0.04f + (y * y) / 0.004f <= 1) return true;
    // Wings: triangles from the shoulders out to the tips, raised by the flap.
    for (float side : {-1.0f, 1.0f}) {
        const float sx = x * side;
        if (sx < 0.02f || sx > 0.55f) continue;
        const float tipY = 0.12f + 0.18f * flap;
        const float top = 0.03f + (tipY - 0.03f) * (sx / 0.55f);
        const float bottom = -0.02f + (tipY - 0.05f) * (sx / 0.55f) * (sx / 0.55f);
        if (y <= top && y >= bottom) return true;
    }
    // Tail.
    return x > -0.32f && x < -0.15f && std::fabs(y) < 0.03f + (-0.15f - x) * 0.3f;
}

Rgb pixel(int frame, int px, int py) {
    const float t = static_cast<float>(frame) / static_cast<float>(kFrames - 1);  // 0..1 over the video
    const float x = (static_cast<float>(px) + 0.5f) / kHeight - 0.5f * kWidth / kHeight;  // centred, height units
    const float y = 0.5f - (static_cast<float>(py) + 0.5f) / kHeight;
    // Sky: deep blue above, warm at the horizon, warming as the sun rises.
    const float dawn = smooth(0.0f, 0.6f, t);
    const Rgb top = mix({0.05f, 0.07f, 0.18f}, {0.16f, 0.28f, 0.55f}, dawn);
    const Rgb horizon = mix({0.35f, 0.18f, 0.20f}, {0.98f, 0.62f, 0.30f}, dawn);
    Rgb colour = mix(horizon, top, smooth(-0.35f, 0.45f, y));
    // The sun, rising from below the horizon.
    const float sunY = -0.55f + 0.45f * smooth(0.0f, 0.8f, t);
    const float sun = std::hypot(x - 0.25f, y - sunY);
    colour = mix(colour, {1.0f, 0.92f, 0.65f}, 1 - smooth(0.09f, 0.11f, sun));
    colour = mix(colour, {1.0f, 0.80f, 0.45f}, 0.35f * (1 - smooth(0.1f, 0.35f, sun)));
    // Ground.
    if (y < -0.32f + 0.02f * std::sin(x * 9)) colour = {0.06f, 0.10f, 0.08f};
    // The bird glides in from the left and settles in the middle, flapping slower as it goes.
    const float glide = smooth(0.0f, 0.7f, t);
    const float bx = -1.2f + 1.2f * glide;
    const float by = 0.05f + 0.04f * std::sin(t * 7);
    const float flap = 0.5f + 0.5f * std::sin(static_cast<float>(frame) * 0.6f * (1.2f - glide));
    const float scale = 0.45f + 0.25f * glide;
    if (insideBird((x - bx) / scale, (y - by) / scale, flap)) colour = {0.04f, 0.04f, 0.06f};
    // The last half second fades to the title screen's dark.
    const float fade = smooth(0.83f, 1.0f, t);
    return mix(colour, {0.03f, 0.03f, 0.06f}, fade);
}

unsigned char byte(float v) { return static_cast<unsigned char>(std::clamp(std::lround(v), 0L, 255L)); }

// One frame as 4:2:0 YCbCr (BT.601, studio range); the padding below the picture is black.
void drawFrame(int frame, std::vector<unsigned char>& y, std::vector<unsigned char>& cb, std::vector<unsigned char>& cr) {
    std::fill(y.begin(), y.end(), 16);
    std::fill(cb.begin(), cb.end(), 128);
    std::fill(cr.begin(), cr.end(), 128);
    std::vector<Rgb> picture(static_cast<size_t>(kWidth) * kHeight);
    for (int py = 0; py < kHeight; ++py) {
        for (int px = 0; px < kWidth; ++px) {
            const Rgb c = pixel(frame, px, py);
            picture[static_cast<size_t>(py) * kWidth + px] = c;
            y[static_cast<size_t>(py) * kFrameWidth + px] = byte(16 + 219 * (0.299f * c.r + 0.587f * c.g + 0.114f * c.b));
        }
    }
    for (int py = 0; py < kHeight / 2; ++py) {
        for (int px = 0; px < kWidth / 2; ++px) {
            Rgb sum{0, 0, 0};
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const Rgb c = picture[static_cast<size_t>(2 * py + dy) * kWidth + 2 * px + dx];
                    sum = {sum.r + c.r / 4, sum.g + c.g / 4, sum.b + c.b / 4};
                }
            }
            const size_t at = static_cast<size_t>(py) * (kFrameWidth / 2) + px;
            cb[at] = byte(128 + 224 * (-0.168736f * sum.r - 0.331264f * sum.g + 0.5f * sum.b));
            cr[at] = byte(128 + 224 * (0.5f * sum.r - 0.418688f * sum.g - 0.081312f * sum.b));
        }
    }
}

bool writePages(ogg_stream_state& stream, std::FILE* out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        if (std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out) != static_cast<size_t>(page.header_len) ||
            std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out) != static_cast<size_t>(page.body_len)) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string output = argc > 1 ? argv[1] : "content/videos/title.ogv";
    th_info info;
    th_info_init(&info);
    info.frame_width = kFrameWidth;
    info.frame_height = kFrameHeight;
    info.pic_width = kWidth;
    info.pic_height = kHeight;
    info.pic_x = 0;
    info.pic_y = 0;
    info.colorspace = TH_CS_ITU_REC_470BG;
    info.pixel_fmt = TH_PF_420;
    info.fps_numerator = kFramesPerSecond;
    info.fps_denominator = 1;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.target_bitrate = 0;
    info.quality = 32;
    info.keyframe_granule_shift = 6;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    if (!encoder) {
        std::fprintf(stderr, "make_title_video: the encoder refused the settings\n");
        return 1;
    }
    std::FILE* out = std::fopen(output.c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "make_title_video: cannot write %s\n", output.c_str());
        th_encode_free(encoder);
        return 1;
    }
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x4b455354);  // a fixed serial number keeps the file the same
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    bool ok = true;
    // The first header goes alone on the first page, as Ogg asks.
    bool first = true;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&stream, &packet);
        if (first) ok = ok && writePages(stream, out, true);
        first = false;
    }
    ok = ok && writePages(stream, out, true);
    th_comment_clear(&comment);

    std::vector<unsigned char> y(static_cast<size_t>(kFrameWidth) * kFrameHeight);
    std::vector<unsigned char> cb(static_cast<size_t>(kFrameWidth / 2) * (kFrameHeight / 2));
    std::vector<unsigned char> cr(cb.size());
    for (int frame = 0; frame < kFrames && ok; ++frame) {
        drawFrame(frame, y, cb, cr);
        th_ycbcr_buffer planes;
        planes[0] = {kFrameWidth, kFrameHeight, kFrameWidth, y.data()};
        planes[1] = {kFrameWidth / 2, kFrameHeight / 2, kFrameWidth / 2, cb.data()};
        planes[2] = {kFrameWidth / 2, kFrameHeight / 2, kFrameWidth / 2, cr.data()};
        if (th_encode_ycbcr_in(encoder, planes) != 0) {
            std::fprintf(stderr, "make_title_video: frame %d was refused\n", frame);
            ok = false;
            break;
        }
        while (th_encode_packetout(encoder, frame == kFrames - 1, &packet) > 0) ogg_stream_packetin(&stream, &packet);
        ok = ok && writePages(stream, out, false);
    }
    ok = ok && writePages(stream, out, true);
    ogg_stream_clear(&stream);
    th_encode_free(encoder);
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "make_title_video: writing %s failed\n", output.c_str());
        return 1;
    }
    std::printf("make_title_video: %d frames written to %s\n", kFrames, output.c_str());
    return 0;
}
