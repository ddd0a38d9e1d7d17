#pragma once
// A .glb's layout checked before anything in it is decoded: the container (header, a JSON
// chunk, a binary chunk) and every buffer, buffer view, accessor and image that points into
// the binary chunk, so that no reader (the glTF library's image decoding, the accessor reads)
// is ever handed a range outside the file.
// Needs: the file's bytes.
// Gives: empty for a sound layout, else what is wrong, naming the part ("buffer view 3 runs
// past its buffer (bytes 16 to 4000016 of 2048)").
// How: the header's length must be the file's; the chunks must fit it; buffer 0 without a
// URI is the binary chunk and may not claim more than it holds; a buffer with a URI (another
// file, a data: URI) is refused (models are one self-contained file); a view's range must fit
// its buffer, an accessor's last element its view (the stride counted), an image's view must
// be one of the file's. All sums are in 64 bits of integers that were checked whole and
// non-negative first, so no overflow can make a range look small.

#include <span>
#include <string>

namespace render {

std::string check_glb_layout(std::span<const unsigned char> bytes);

}  // namespace render
