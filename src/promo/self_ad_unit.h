#pragma once
// The result of a self-ad pick: the picture to show and where a click on it leads.
#include <string>

struct SelfAdUnit {
    std::string assetName;  // file name of the chosen picture
    std::string url;        // store link with the referrer added
    std::string texutre;    // local path of the chosen picture
};
