/*
 * Each dialog call first records its request and then takes the front of its own answer queue. A
 * call that finds its queue empty throws logic_error, so a test sees any prompt it did not script.
 */
#include "ScriptedUserInterface.h"

void TScriptedUserInterface::ShowBox(TBoxKind kind, const std::string& caption,
                                     const std::string& text) {
    Boxes.push_back({kind, caption, text});
}

bool TScriptedUserInterface::PromptText(const std::string& caption, const std::string& label,
                                        int maxLength, std::string& value) {
    PromptCaptions.push_back(caption);
    PromptLabels.push_back(label);
    if (PromptAnswers.empty())
        throw std::logic_error("unexpected prompt: " + caption);
    std::optional<std::string> answer = PromptAnswers.front();
    PromptAnswers.pop_front();
    // A nullopt entry stands for Cancel and leaves value as it was.
    if (!answer)
        return false;
    // The answer is cut to maxLength bytes, as a field limit would cut it: with maxLength 3,
    // "abcdef" becomes "abc".
    value = answer->substr(0, static_cast<size_t>(maxLength));
    return true;
}

std::optional<TSaveFileAnswer> TScriptedUserInterface::AskSaveFileName(
    const TSaveFileRequest& request) {
    SaveRequests.push_back(request);
    if (SaveAnswers.empty())
        throw std::logic_error("unexpected save dialog: " + request.Title);
    std::optional<TSaveFileAnswer> answer = SaveAnswers.front();
    SaveAnswers.pop_front();
    return answer;
}

std::optional<std::string> TScriptedUserInterface::AskOpenFileName(
    const TOpenFileRequest& request) {
    OpenRequests.push_back(request);
    if (OpenAnswers.empty())
        throw std::logic_error("unexpected open dialog: " + request.Title);
    std::optional<std::string> answer = OpenAnswers.front();
    OpenAnswers.pop_front();
    return answer;
}
