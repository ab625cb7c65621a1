#pragma once
// Reads back the skeleton of a PDF written by the PDF filter: the cross-reference table,
// the objects it points at and the stream lengths.
#include <gtest/gtest.h>

#include <map>
#include <string>

// Every object's text from "N 0 obj" up to and including its "endobj" line.
std::map<int, std::string> PdfObjects(const std::string& pdf);

// Checks that startxref names the table, that the table lists the objects 1 to N, each
// offset pointing at the line that opens that object, and that every stream holds its
// declared length of bytes (counted through the CR that ends its last line).
::testing::AssertionResult PdfStructureIsSound(const std::string& pdf);
