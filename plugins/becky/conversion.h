// Converting the current message: the join driver run on the host's text,
// with every block taken from the host's allocator.
#ifndef ZEMRAK_BECKY_CONVERSION_H
#define ZEMRAK_BECKY_CONVERSION_H

// Shows the current message's text joined, followed by the footer. Hands the
// host nothing when the conversion cannot be completed.
void convert_current_message();

#endif
