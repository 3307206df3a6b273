// What a player asks of an open menu, whatever the device: keys, the mouse wheel or a pad.
#pragma once

enum class MenuCommand { Up, Down, Left, Right, Choose, Back };
