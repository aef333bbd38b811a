#include <gtest/gtest.h>
#include "kestrin/embedded_lexicon.hpp"
TEST(Embedded, MissingTableIsEmpty) { EXPECT_TRUE(kestrin::embedded_table("nope").empty()); }
