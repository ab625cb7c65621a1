#include "JPEGWriter.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace {

constexpr int Quality = 90;

// libjpeg's own error exit ends the process; this one returns to the caller instead.
struct TJPEGErrors {
    jpeg_error_mgr Manager;
    std::jmp_buf Escape;
};

[[noreturn]] void EscapeOnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<TJPEGErrors*>(info->err)->Escape, 1);
}

void KeepQuiet(j_common_ptr) {}

// Nothing with a destructor may live in this function: an error jumps out of libjpeg
// straight back to the setjmp.
// The bytes land in *out, which libjpeg allocates with malloc; the caller frees it.
bool Compress(unsigned char** out, unsigned long* size, int width, int height,
              const std::uint8_t* rgb) {
    jpeg_compress_struct info;
    TJPEGErrors errors;
    info.err = jpeg_std_error(&errors.Manager);
    errors.Manager.error_exit = EscapeOnError;
    errors.Manager.output_message = KeepQuiet;
    if (setjmp(errors.Escape)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, Quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + rowBytes * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

std::string CompressJPEG(int width, int height, const std::vector<std::uint8_t>& rgb) {
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3)
        return {};
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const bool compressed = Compress(&out, &size, width, height, rgb.data());
    std::string bytes;
    if (compressed)
        bytes.assign(reinterpret_cast<const char*>(out), size);
    std::free(out);
    return bytes;
}
