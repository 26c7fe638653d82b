#pragma once
// Records the tiling's debug reports for the length of a test instead of
// ending the program.

#include <string>
#include <vector>

#include "Pathing/TilingReport.h"

class CReportRecorder
{
public:
    struct SReport
    {
        std::string m_strSource;
        int m_iLine;
        std::string m_strText;
    };

    CReportRecorder()
    {
        Reports().clear();
        SetTilingReportHandler(&Record);
    }
    ~CReportRecorder() { SetTilingReportHandler(nullptr); }

    static std::vector<SReport>& Reports()
    {
        static std::vector<SReport> reports;
        return reports;
    }

private:
    static int Record(const char* source, int line, const char* text)
    {
        Reports().push_back({source, line, text});
        return 0;
    }
};
