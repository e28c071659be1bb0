/*
 * Builds the address to ask, then records the answer text and judges it, leaving the sending to
 * the caller.
 */
#include "ads/ad_filter_check.h"

#include "core/utils.h"
#include "engine/log.h"

std::string AdFilterCheck::RequestUrl(const std::string& checkUrl, const std::string& packageName) {
    return checkUrl + "?req=" + packageName;
}

bool AdFilterCheck::OnAnswer(const std::string& text) {
    state = State::Answered;
    answer = text;
    engine::Log::Info("DelayInitAdConf chekcUrl resp: " + engine::Log::Excerpt(text));
    return Allows(text);
}

// The -1 differs from 0, so an answer for which ParserInt hands it back keeps ads off.
bool AdFilterCheck::Allows(const std::string& text) { return Utils::ParserInt(text, -1) == 0; }
