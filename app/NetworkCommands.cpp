/*
 * Builds the commands for data recovery as TCommand values. Each template comes from the engine
 * configuration, or from the built-in default when the setting holds none. ExpandCommandTemplate
 * splits the template into arguments first and then fills placeholders in each argument
 * separately. Only ServerListCommand sets the second member, the listing file; the other commands
 * leave it empty.
 */
#include "NetworkCommands.h"

#include "database/EngineConfig.h"

#include <algorithm>

namespace {

// A double quote toggles quoting and is dropped itself. Example: a "b c" "" gives a, "b c" and an
// empty argument, because a pair of quotes still marks an argument. Empty text, or text made only
// of blanks, gives no arguments.
std::vector<std::string> SplitArguments(const std::string& commandTemplate) {
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (char c : commandTemplate) {
        if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inArgument)
                arguments.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments.push_back(current);
    return arguments;
}

// The scan moves left to right. At each position, the first placeholder that matches in the order
// of values wins. Inserted text is not scanned again, and unknown braces are copied as they are.
// Example: "//{SERVER}/c" with SERVER=SRV1 gives "//SRV1/c".
std::string Fill(const std::string& argument, const TPlaceholders& values) {
    std::string filled;
    size_t at = 0;
    while (at < argument.size()) {
        bool replaced = false;
        for (const auto& [name, value] : values) {
            const std::string placeholder = "{" + name + "}";
            if (argument.compare(at, placeholder.size(), placeholder) == 0) {
                filled += value;
                at += placeholder.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            filled += argument[at++];
    }
    return filled;
}

std::string TemplateOf(const char* setting, const char* standard) {
    // value starts as the default, so it stays the default unless ReadValue replaces it.
    std::string value = standard;
    TEngineConfig().ReadValue(setting, value);
    return value;
}

} // namespace

std::vector<std::string> ExpandCommandTemplate(const std::string& commandTemplate,
                                               const TPlaceholders& values) {
    std::vector<std::string> arguments = SplitArguments(commandTemplate);
    for (std::string& argument : arguments)
        argument = Fill(argument, values);
    return arguments;
}

TCommand RemountCommand(const std::string& mountPoint) {
    return {ExpandCommandTemplate(TemplateOf(RemountCommandSetting, DefaultRemountCommand),
                                  {{"MOUNTPOINT", mountPoint}}),
            {}};
}

TCommand ServerListCommand(const std::string& listingFile) {
    return {
        ExpandCommandTemplate(TemplateOf(ServerListCommandSetting, DefaultServerListCommand), {}),
        listingFile};
}

TCommand ServerMountCommand(const std::string& server, const std::string& mountPoint) {
    // For empty text, or text made only of backslashes, find_first_not_of returns npos. min clamps
    // that to size, so substr returns empty text instead of throwing. Example: "\\\\SRV1" gives
    // "SRV1".
    const std::string name = server.substr(std::min(server.find_first_not_of('\\'), server.size()));
    return {ExpandCommandTemplate(TemplateOf(ServerMountCommandSetting, DefaultServerMountCommand),
                                  {{"SERVER", name}, {"MOUNTPOINT", mountPoint}}),
            {}};
}
