/*
 * Checks how XML files are loaded, how failures are reported through CVHFileException with a cause
 * and a file name, and how child, text and attribute lookups answer when nothing is there. A child
 * lookup that misses gives the empty element, so lookups can be chained without a check at each
 * step.
 */
#include "ArchiveTestWriter.h"

#include "BaseLib/XmlParser.h"

#include "libs/support/VHFileException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
TEST(XmlParserTest, MalformedFileThrowsCause3NamingTheFileAndLine)
{
    CXmlParser parser;
    try
    {
        parser.ParseFile("data\\Malformed.xml");
        FAIL() << "no exception";
    }
    catch (const CVHFileException& e)
    {
        EXPECT_EQ(e.Cause(), 3);
        EXPECT_STREQ(e.FileName(), "data\\Malformed.xml, line 5");
    }
    EXPECT_FALSE(parser.GetRoot()) << "a failed parse leaves no document";
}

TEST(XmlParserTest, MissingFileThrowsCause2)
{
    size_t iSize = 0;
    try
    {
        LoadXmlFileBuffer("data\\Missing.xml", iSize);
        FAIL() << "no exception";
    }
    catch (const CVHFileException& e)
    {
        EXPECT_EQ(e.Cause(), 2);
        EXPECT_STREQ(e.FileName(), "data\\Missing.xml");
    }
}

TEST(XmlParserTest, EmptyFileGivesOnlyTheTerminator)
{
    CTestFolder folder("xml");
    WriteTestFile("Empty.xml", std::string());
    // Starts at 99 so that the 0 below must have been written by the call.
    size_t iSize = 99;
    // The name differs in case from the file written above, and still finds it.
    const std::unique_ptr<char[]> pBuffer = LoadXmlFileBuffer("empty.XML", iSize);
    EXPECT_EQ(iSize, 0u);
    EXPECT_EQ(pBuffer[0], '\0');
}

TEST(XmlParserTest, ChildLookupsAnswerMissesWithTheEmptyElement)
{
    const std::string sText = "<root><job id=\"7\"><step>12</step><step>13</step></job><other/></root>";
    CXmlParser parser;
    parser.Parse(sText.data(), sText.size(), "inline.xml");
    const pugi::xml_node job = GetXmlChild(parser.GetRoot(), "job", 0);
    EXPECT_EQ(std::atoi(GetXmlAttribute(job, "id")), 7);
    EXPECT_EQ(std::atoi(GetXmlText(GetXmlChild(job, "step", 1))), 13);

    // Indices count from 0, so 1 asks for a second job where the root has one.
    const pugi::xml_node missing = GetXmlChild(parser.GetRoot(), "job", 1);
    EXPECT_EQ(missing, GetXmlEmptyElement());
    EXPECT_EQ(GetXmlChild(missing, "step", 0), GetXmlEmptyElement()) << "children of the empty element are empty";
    EXPECT_STREQ(GetXmlText(missing), "");
    EXPECT_STREQ(GetXmlAttribute(missing, "id"), "");
    // Two misses in a row end in an empty text, which atoi reads as 0.
    EXPECT_EQ(std::atoi(GetXmlText(GetXmlChild(GetXmlChild(missing, "a", 0), "b", 2))), 0);
    EXPECT_EQ(GetXmlChild(parser.GetRoot(), "job", -1), GetXmlEmptyElement());
}
} // namespace
