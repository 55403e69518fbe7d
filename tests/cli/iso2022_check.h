// A check that a text is valid ISO-2022-JP as the filter writes it.
#ifndef ZEMRAK_TESTS_ISO2022_CHECK_H
#define ZEMRAK_TESTS_ISO2022_CHECK_H

#include <gtest/gtest.h>
#include <string>

// 7-bit bytes, known designations only, double-byte sets read in whole
// pairs of 0x21-0x7E, and ASCII at every line end and at the end.
::testing::AssertionResult valid_iso_2022_jp(const std::string& text);

#endif
