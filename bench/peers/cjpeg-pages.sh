#!/usr/bin/env bash
# Compresses every page image (IMG0001.ppm, ...) of a directory with libjpeg-turbo's
# cjpeg at the settings of our JPEG filter, one cjpeg per page, as cjpeg takes one image.
#
#   cjpeg-pages.sh PPM_DIR OUT_DIR
set -euo pipefail
for page in "$1"/IMG*.ppm; do
  name=${page##*/}
  cjpeg -quality 90 -baseline -outfile "$2/${name%.ppm}.jpg" "$page"
done
