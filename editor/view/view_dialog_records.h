// The parameter records that travel in the value records of the dialogs the view opens by class
// name (the dialogs read and write them under the field names the view gives).
#pragma once

#include <QMetaType>

#include "common/params/fill_params.h"
#include "common/params/outline_params.h"
#include "common/params/text_vector_image_params.h"

Q_DECLARE_METATYPE(CStitchFillType)
Q_DECLARE_METATYPE(CStitchFillData)
Q_DECLARE_METATYPE(CStitchOutlineType)
Q_DECLARE_METATYPE(CStitchOutlineData)
Q_DECLARE_METATYPE(CInputCenterC)
Q_DECLARE_METATYPE(CInputCenterCData)
Q_DECLARE_METATYPE(CLetterPara)
Q_DECLARE_METATYPE(CLetterParaData)
