#pragma once

// Web addresses the program opens or names. Kept in one place so they can change without
// touching the handlers.
namespace links {
inline constexpr const char programPage[] = "https://orbisk.example.org/";
inline constexpr const char videoChannel[] = "https://video.example.org/orbisk";
inline constexpr const char skarvelApp[] = "https://apps.example.org/skarvel";
inline constexpr const char tolvaneApp[] = "https://apps.example.org/tolvane";
inline constexpr const char droneBlocksApp[] = "https://apps.example.org/droneblocks";
inline constexpr const char litchiApp[] = "https://apps.example.org/litchi";
inline constexpr const char makerDomain[] = "orbisk.example.org";
inline constexpr const char droneBlocksMission[] =
    "https://dev.droneblocks.example.org/?share=1&missionId=-M1a2B3c4D5e6F7g8H9i";
inline constexpr const char droneBlocksAbout[] = "https://orbisk.example.org/droneblocks-missions";
} // namespace links
