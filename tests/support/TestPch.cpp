// The translation unit that builds each test area's precompiled header.
