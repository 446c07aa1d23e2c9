# The tiny story of the side-by-side benchmark: straight to the first line, no menu.
init python:
    import os

    def _veyra_mark_first_line():
        path = os.environ.get("VEYRA_PEER_MARK")
        if path and not os.path.exists(path):
            with open(path, "w") as f:
                f.write("shown")

    config.interact_callbacks.append(_veyra_mark_first_line)

label main_menu:
    return

label start:
    "The rain had not stopped for three days."
    "Kai" "Then we walk in it."
    "Morwen" "Then we walk in it."
    return
