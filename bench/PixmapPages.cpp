/*
 * Builds a filter on the image filter that writes each page's RGB pixels as a binary PPM file
 * beside the target file; MakePixmapFilter hands it out behind the export filter interface.
 */
#include "PixmapPages.h"

#include "filters/ImageFilter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

class TPixmapFilter final : public TImageFilter {
public:
    explicit TPixmapFilter(const std::string& fileName)
        : TImageFilter(fileName, TJPEGFilterOptions()) {}

protected:
    // The argument is unused; the file name comes from PageNumber, so page 7 gives IMG0007.ppm in
    // the directory of FFileName.
    void SavePage(const std::string&) override {
        char name[16];
        std::snprintf(name, sizeof name, "IMG%04d.ppm", PageNumber);
        const std::filesystem::path file = std::filesystem::path(FFileName).parent_path() / name;
        std::ofstream out(file, std::ios::binary);
        // The P6 header holds the width, the height and a maximum of 255, and three raw bytes per
        // pixel follow it.
        out << "P6\n" << Page().Width() << " " << Page().Height() << "\n255\n";
        const std::vector<std::uint8_t> rgb = Page().RgbPixels();
        out.write(reinterpret_cast<const char*>(rgb.data()),
                  static_cast<std::streamsize>(rgb.size()));
        // The flush makes a failed open or write show up here, where it is raised as an exception.
        if (!out.flush())
            throw std::runtime_error("cannot write " + file.string());
    }
};

} // namespace

std::unique_ptr<TReportExportFilter> MakePixmapFilter(const std::string& fileName) {
    return std::make_unique<TPixmapFilter>(fileName);
}
