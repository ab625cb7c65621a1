#pragma once
// The face names the program maps to other faces: the aliases of 60-vitalstep-fonts.conf,
// which is installed for fontconfig and built into the program, so that reports are laid
// out the same whether or not that file is enabled on the machine.
#include <string>

// The face that stands in for the named one (names compared without regard to letter
// case), or the name itself when it needs no stand-in.
std::string FontFamilyFor(const std::string& name);
